#pragma once

#include <string>
#include <utility>
#include <vector>

#include "NetWire.h"

/// One network message of each type, named, in NetWire::Type's order, with every field set: for the
/// message tests and as the network fuzzer's seeds.
inline std::vector<std::pair<std::string, NetWire::Bytes>> SampleNetMessages() {
    NetWire::Hello hello;
    hello.gameVersion = "1.0.0";
    hello.files = {{"puck.bmp", true, 42}, {"win.wav", false, 0}};
    NetWire::Inputs inputs;
    inputs.ack = 7;
    inputs.sentAt = 1000;
    inputs.echo = 990;
    inputs.held = 3;
    inputs.firstTick = 5;
    inputs.ticks = {{{0, 66, 1, 0}, {2, 500, -300, 9}}, {}, {{1, 0, 1, 0}}};
    return {{"hello", NetWire::Encode(hello)},
            {"start", NetWire::Encode(NetWire::Start{"players=2\nrules=match\n", 12})},
            {"inputs", NetWire::Encode(inputs)},
            {"hash", NetWire::EncodeHash({60, 0x0123456789abcdefull})},
            {"desync", NetWire::EncodeDesync(120)},
            {"ready", NetWire::EncodeReady()},
            {"go", NetWire::EncodeGo(85)}};
}
