#!/usr/bin/env bash
# The format check on a small repository made here with the project's
# .clang-format: a formatted header and source pass; a source with its
# includes out of layer order and one with a hand-made indent fail, and the
# check names exactly those two; an untracked file is not checked.
#
#   check_format_test.sh <scripts/check-format> <.clang-format>
set -uo pipefail
check=$(realpath "$1")
style=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
git init -q .
cp "$style" .clang-format
mkdir -p src/core tests/core tools/sim

cat > src/core/Good.h <<'CPP'
#pragma once

#include "platform/SystemLog.h"
#include "model/NetworkModel.h"

#include <QString>

#include <vector>

int good();
CPP
cat > src/core/Good.cpp <<'CPP'
#include "core/Good.h"

#include "platform/MainQueue.h"
#include "link/PeerClient.h"

int good()
{
    return 1;
}
CPP
cat > tests/core/test_order.cpp <<'CPP'
#include "link/PeerClient.h"
#include "platform/MainQueue.h"

int order()
{
    return 2;
}
CPP
cat > tools/sim/Indent.cpp <<'CPP'
int indent()
{
  return 3;
}
CPP
cat > src/core/Untracked.cpp <<'CPP'
int untracked() {  return 4; }
CPP
git add .clang-format src/core/Good.h src/core/Good.cpp tests/core/test_order.cpp tools/sim/Indent.cpp

output=$("$check" "$work" 2>&1)
status=$?
if [ "$status" -eq 0 ]; then
    printf 'the check passed unformatted files:\n%s\n' "$output"
    exit 1
fi
named=$(printf '%s\n' "$output" | grep -o -E '^[^:]+\.(cpp|h):[0-9]+' | cut -d: -f1 | sort -u | tr '\n' ' ')
if [ "$named" != "tests/core/test_order.cpp tools/sim/Indent.cpp " ]; then
    printf 'expected the check to name tests/core/test_order.cpp and tools/sim/Indent.cpp, got: %s\n%s\n' "$named" "$output"
    exit 1
fi

clang-format -i tests/core/test_order.cpp tools/sim/Indent.cpp
if ! output=$("$check" "$work" 2>&1); then
    printf 'the check failed a formatted tree:\n%s\n' "$output"
    exit 1
fi
