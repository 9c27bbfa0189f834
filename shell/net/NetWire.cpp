/*
 * Turns the match's messages into byte vectors and back. Each encoder starts a Writer, which puts
 * down the header, appends the fields in a fixed order and hands the bytes over. The decoder of
 * the same type runs a Reader over the same fields in the same order, so a change of order or
 * width on one side has to be made on the other. Decoders check a count against its limit and the
 * bytes left before making room for it, and accept a message only when its last field ends it. No
 * state is kept between calls.
 */
#include "NetWire.h"

namespace NetWire {
namespace {

// One event on the wire: the kind byte and three 32-bit numbers, 13 bytes. It has to follow what
// the Inputs encoder writes for an event, since the decoder weighs event counts with it.
constexpr std::size_t EventBytes = 1 + 3 * 4;

// Builds one message. The wider numbers go through U8 by shifting, lowest byte first, so the
// layout does not depend on the machine's byte order: U16 of 0x0102 gives 02 then 01.
class Writer {
public:
    // The header is written on construction, so no message can start without one; Reader::Header
    // takes the same three fields in this order, seven bytes in all.
    explicit Writer(Type type) {
        U32(Magic);
        U16(ProtocolVersion);
        U8(static_cast<std::uint8_t>(type));
    }
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void U16(std::uint16_t v) {
        for (int i = 0; i < 2; ++i)
            U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // The cast keeps the value modulo 2^32, so -1 goes out as four FF bytes and Reader::I32 turns
    // them back into -1.
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    /// A string longer than its field's limit is cut there: the reader would refuse it whole.
    void String(const std::string& s, std::size_t limit) {
        // The limits passed in are 256 and 4096, so the cut length fits the 16-bit prefix.
        const std::size_t n = s.size() < limit ? s.size() : limit;
        U16(static_cast<std::uint16_t>(n));
        m_bytes.insert(m_bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Moves the buffer out, so it is the last call on a writer.
    Bytes Take() { return std::move(m_bytes); }

private:
    Bytes m_bytes;
};

/// Reads fields in order; the first that runs past the end fails it and every read after.
class Reader {
public:
    // Null data counts as empty whatever size says, so the first read fails before the pointer is
    // used.
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(data ? size : 0) {}

    bool U8(std::uint8_t& v) {
        if (!Has(1))
            return false;
        v = m_data[m_at++];
        return true;
    }
    bool U16(std::uint16_t& v) {
        std::uint64_t w = 0;
        // When too few bytes are left, w stays 0 and so v is set to 0; U32 does the same, while U8
        // and U64 leave v as it was.
        const bool ok = Little(2, w);
        v = static_cast<std::uint16_t>(w);
        return ok;
    }
    bool U32(std::uint32_t& v) {
        std::uint64_t w = 0;
        const bool ok = Little(4, w);
        v = static_cast<std::uint32_t>(w);
        return ok;
    }
    bool U64(std::uint64_t& v) { return Little(8, v); }
    bool I32(std::int32_t& v) {
        std::uint32_t u = 0;
        const bool ok = U32(u);
        v = static_cast<std::int32_t>(u);
        return ok;
    }
    bool String(std::string& s, std::size_t limit) {
        std::uint16_t n = 0;
        // A length over the limit returns false without clearing m_ok, so the caller has to stop
        // on the result itself.
        if (!U16(n) || n > limit || !Has(n))
            return false;
        s.assign(reinterpret_cast<const char*>(m_data + m_at), n);
        m_at += n;
        return true;
    }
    /// Whether `count` items of at least `each` bytes could still follow: checked before making room for
    /// them, so a hostile count cannot make us allocate more than arrived.
    bool CouldHold(std::size_t count, std::size_t each) const {
        // Dividing the bytes left, rather than multiplying the count, cannot overflow: with 30
        // bytes left and 13 each, 30 / 13 is 2 and a count of 3 is refused.
        return m_ok && count <= (m_size - m_at) / each;
    }
    /// The header of a message of `type`; `anyVersion` reads one of another protocol version too.
    bool Header(Type type, std::uint16_t& protocol, bool anyVersion) {
        std::uint32_t magic = 0;
        std::uint8_t t = 0;
        // protocol is filled in before anything is compared, so it holds the sender's version even
        // when that version is refused.
        return U32(magic) && U16(protocol) && U8(t) && magic == Magic &&
               (anyVersion || protocol == ProtocolVersion) && t == static_cast<std::uint8_t>(type);
    }
    bool Header(Type type) {
        std::uint16_t protocol = 0;
        return Header(type, protocol, false);
    }
    bool AtEnd() const { return m_ok && m_at == m_size; }

private:
    bool Has(std::size_t n) {
        // m_at never passes m_size, so the subtraction cannot wrap; once m_ok is false it stays
        // false.
        m_ok = m_ok && n <= m_size - m_at;
        return m_ok;
    }
    bool Little(int n, std::uint64_t& v) {
        if (!Has(static_cast<std::size_t>(n)))
            return false;
        v = 0;
        // Each byte is widened to 64 bits before the shift, which reaches 56 for a U64. Bytes 02
        // 01 give 2 + 256 = 258.
        for (int i = 0; i < n; ++i)
            v |= std::uint64_t{m_data[m_at++]} << (8 * i);
        return true;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_ok = true;
};

} // namespace

// hello.protocol is not used: the header carries ProtocolVersion whatever the field holds.
Bytes Encode(const Hello& hello) {
    Writer w(Type::Hello);
    w.String(hello.gameVersion, MaxShortString);
    // Files past MaxFiles are left out, as the decoder refuses a hello that lists more.
    const std::size_t n = hello.files.size() < MaxFiles ? hello.files.size() : MaxFiles;
    w.U16(static_cast<std::uint16_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        w.String(hello.files[i].name, MaxShortString);
        w.U8(hello.files[i].present ? 1 : 0);
        w.U64(hello.files[i].hash);
    }
    return w.Take();
}

Bytes Encode(const Start& start) {
    Writer w(Type::Start);
    w.String(start.choices, MaxChoices);
    w.U32(start.firstTick);
    return w.Take();
}

Bytes Encode(const Inputs& inputs) {
    Writer w(Type::Inputs);
    w.U32(inputs.ack);
    w.U32(inputs.sentAt);
    w.U32(inputs.echo);
    w.U32(inputs.held);
    w.U32(inputs.firstTick);
    // Neither this count nor a tick's event count is cut here, so the caller has to keep both
    // within MaxTicksPerMessage and MaxEventsPerTick, or the decoder refuses the whole message.
    w.U16(static_cast<std::uint16_t>(inputs.ticks.size()));
    for (const std::vector<Event>& tick : inputs.ticks) {
        w.U16(static_cast<std::uint16_t>(tick.size()));
        for (const Event& e : tick) {
            w.U8(e.kind);
            w.I32(e.a);
            w.I32(e.b);
            w.I32(e.c);
        }
    }
    return w.Take();
}

Bytes EncodeHash(const TickHash& hash) {
    Writer w(Type::Hash);
    w.U32(hash.tick);
    w.U64(hash.hash);
    return w.Take();
}

Bytes EncodeDesync(std::uint32_t tick) {
    Writer w(Type::Desync);
    w.U32(tick);
    return w.Take();
}

Bytes EncodeReady() {
    return Writer(Type::Ready).Take();
}

Bytes EncodeGo(std::uint32_t roundTripMs) {
    Writer w(Type::Go);
    w.U32(roundTripMs);
    return w.Take();
}

bool PeekType(const std::uint8_t* data, std::size_t size, Type& type, std::uint16_t& protocol) {
    Reader r(data, size);
    std::uint32_t magic = 0;
    std::uint8_t t = 0;
    if (!r.U32(magic) || !r.U16(protocol) || !r.U8(t) || magic != Magic)
        return false;
    // Set before the range check below, so type has a meaning only when the result is true. A type
    // added after Go needs the upper bound moved.
    type = static_cast<Type>(t);
    return t >= static_cast<std::uint8_t>(Type::Hello) && t <= static_cast<std::uint8_t>(Type::Go);
}

bool Decode(const std::uint8_t* data, std::size_t size, Hello& hello) {
    Reader r(data, size);
    std::uint16_t count = 0;
    // A file takes at least 11 bytes: an empty name's length, the flag and the hash. A count of 64
    // is thus refused unless 704 bytes are left.
    if (!r.Header(Type::Hello, hello.protocol, true) || !r.String(hello.gameVersion, MaxShortString) ||
        !r.U16(count) || count > MaxFiles || !r.CouldHold(count, 2 + 1 + 8))
        return false;
    hello.files.assign(count, FileHash{});
    for (FileHash& file : hello.files) {
        std::uint8_t present = 0;
        if (!r.String(file.name, MaxShortString) || !r.U8(present) || present > 1 || !r.U64(file.hash))
            return false;
        file.present = present == 1;
    }
    return r.AtEnd();
}

bool Decode(const std::uint8_t* data, std::size_t size, Start& start) {
    Reader r(data, size);
    return r.Header(Type::Start) && r.String(start.choices, MaxChoices) && r.U32(start.firstTick) &&
           r.AtEnd();
}

bool Decode(const std::uint8_t* data, std::size_t size, Inputs& inputs) {
    Reader r(data, size);
    std::uint16_t count = 0;
    // A tick without events still takes its two-byte event count, so that is the least each tick
    // can need.
    if (!r.Header(Type::Inputs) || !r.U32(inputs.ack) || !r.U32(inputs.sentAt) || !r.U32(inputs.echo) ||
        !r.U32(inputs.held) || !r.U32(inputs.firstTick) || !r.U16(count) || count > MaxTicksPerMessage ||
        !r.CouldHold(count, 2))
        return false;
    inputs.ticks.assign(count, {});
    for (std::vector<Event>& tick : inputs.ticks) {
        std::uint16_t events = 0;
        if (!r.U16(events) || events > MaxEventsPerTick || !r.CouldHold(events, EventBytes))
            return false;
        tick.resize(events);
        for (Event& e : tick)
            if (!r.U8(e.kind) || !r.I32(e.a) || !r.I32(e.b) || !r.I32(e.c))
                return false;
    }
    return r.AtEnd();
}

bool DecodeHash(const std::uint8_t* data, std::size_t size, TickHash& hash) {
    Reader r(data, size);
    return r.Header(Type::Hash) && r.U32(hash.tick) && r.U64(hash.hash) && r.AtEnd();
}

bool DecodeDesync(const std::uint8_t* data, std::size_t size, std::uint32_t& tick) {
    Reader r(data, size);
    return r.Header(Type::Desync) && r.U32(tick) && r.AtEnd();
}

bool DecodeReady(const std::uint8_t* data, std::size_t size) {
    Reader r(data, size);
    // With no fields after the header, only a message of exactly seven bytes passes.
    return r.Header(Type::Ready) && r.AtEnd();
}

bool DecodeGo(const std::uint8_t* data, std::size_t size, std::uint32_t& roundTripMs) {
    Reader r(data, size);
    return r.Header(Type::Go) && r.U32(roundTripMs) && r.AtEnd();
}

} // namespace NetWire
