#!/usr/bin/env python3
"""A player for rinkvane --headless --drive: it fires a flipper of its own when a
puck comes near it, and tells the score at the end.

    python3 docs/examples/reflex_player.py [TICKS] [rinkvane options...]

Run it from the data folder (or give --data); it starts this checkout's
build/rinkvane unless RINKVANE names the game. See docs/driver.md."""

import json
import os
import subprocess
import sys

GAME = os.environ.get("RINKVANE", os.path.join(os.path.dirname(__file__), "..", "..", "build", "rinkvane"))
KEY_B, KEY_3, KEY_4 = 66, 51, 52  # start play; fire the near-side, far-side flipper
PIVOT = 4.5  # the player's flippers stand at x = +4.5, z = +4.5 (key 3) and z = -4.5 (key 4)
REACH = 3.0  # a puck this near a pivot is worth a stroke


def near(puck, z):
    return (puck["x"] - PIVOT) ** 2 + (puck["z"] - z) ** 2 < REACH ** 2


def main():
    ticks = int(sys.argv[1]) if len(sys.argv) > 1 else 3600
    game = subprocess.Popen([GAME, "--headless", "--drive"] + sys.argv[2:],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    events = [f"key {KEY_B} 1", f"key {KEY_B} 0"]
    state = None
    for tick in range(ticks):
        # This tick's events carry the number of ticks completed, then "go" runs it.
        game.stdin.write("".join(f"{tick} {event}\n" for event in events) + "go\n")
        game.stdin.flush()
        line = game.stdout.readline()
        if not line:
            break  # the game ended (Escape, or a line it refused: see its message)
        state = json.loads(line)
        events = []
        pucks = state["pucks"][: state["puckCount"]]
        for key, z, flipper in ((KEY_3, PIVOT, 0), (KEY_4, -PIVOT, 3)):
            if not state["flippers"][flipper]["firing"] and any(
                    not p["parked"] and near(p, z) for p in pucks):
                events += [f"key {key} 1", f"key {key} 0"]
    game.stdin.close()  # the end of the input ends the run
    code = game.wait()
    if state is not None:
        computer, player = (side["score"] for side in state["players"])
        print(f"after {state['frame']} ticks: player {player} - computer {computer}")
    return code


if __name__ == "__main__":
    sys.exit(main())
