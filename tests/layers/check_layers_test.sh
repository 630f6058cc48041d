#!/usr/bin/env bash
# The layer check on a small tree with two upward includes and a use of the
# shell's context in the core: it must fail and name exactly those three, and
# nothing that includes downwards or the context's own file.
set -uo pipefail
here=$(dirname "$0")
output=$("$1" "$here/upward" 2>&1)
status=$?
expected='src/core/DataManager.cpp:2: "core/AppContext.h" is the shell'"'"'s context, for app only
src/model/Record.h:4: the model layer includes "core/Logger.h" of the higher core layer
tools/agent-sim/src/Sim.cpp:3: the stand-in agent includes "link/PeerClient.h"; it shares only protocol/ with the client'
if [ "$status" -eq 0 ]; then
    echo "the check passed a tree with upward includes"
    exit 1
fi
if [ "$output" != "$expected" ]; then
    printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$output"
    exit 1
fi
