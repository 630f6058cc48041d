#!/usr/bin/env bash
# The layer check on a small tree with two upward includes: it must fail and
# name exactly those two, and nothing that includes downwards.
set -uo pipefail
here=$(dirname "$0")
output=$("$1" "$here/upward" 2>&1)
status=$?
expected='src/model/Record.h:4: the model layer includes "core/Logger.h" of the higher core layer
tools/agent-sim/src/Sim.cpp:3: the stand-in agent includes "link/PeerClient.h"; it shares only protocol/ with the client'
if [ "$status" -eq 0 ]; then
    echo "the check passed a tree with upward includes"
    exit 1
fi
if [ "$output" != "$expected" ]; then
    printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$output"
    exit 1
fi
