#!/usr/bin/env bash
# Starts Wine's server for good and makes its prefix (~/.wine, or WINEPREFIX), before any test
# runs a Windows program. Otherwise the first program to run starts Wine's background processes
# (the server, services, a desktop), which inherit that test's pipes and hold them open long
# after the program has ended, so that the test waits for an end of output that never comes.
# These get no pipe of anyone's: their standard streams are the null device.
# `wineserver -k` ends them all again.
set -euo pipefail
export WINEDEBUG=-all
# The server needs the prefix's folder, which wineboot then fills.
mkdir -p "${WINEPREFIX:-$HOME/.wine}"
# A server left running (exit status 2) serves as well.
wineserver -p </dev/null >/dev/null 2>&1 || [ $? -eq 2 ]
wineboot --init </dev/null >/dev/null 2>&1
# A first program of its own, so that whatever Wine starts on the way is started now.
wine cmd /c exit </dev/null >/dev/null 2>&1
echo "Wine: server and prefix ready ($(wine --version))"
