#!/bin/sh
# Networked self-play: GAMES whole games (default 100) between computer players over the network layer on
# this machine, every machine compared with the host after every message; prints the games, the messages
# compared and the games that went out of step. Run after ./tools/setup.sh.
set -e
cd "$(dirname "$0")/.."
cmake --build build --target netselfplay >/dev/null
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec build/tests/netselfplay "${1:-100}"
