#!/usr/bin/env bash
# The manual page renders without a single warning, and says what it must.
set -euo pipefail
page=$1
warnings=$( { man --warnings -l "$page" >/dev/null; } 2>&1 )
warnings+=$( { groff -ww -man -z "$page"; } 2>&1 )
if [ -n "$warnings" ]; then
    printf 'warnings:\n%s\n' "$warnings"
    exit 1
fi
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for heading in NAME SYNOPSIS DESCRIPTION BOUNDS "INPUT FROM A PIPE OR FILE" "EXIT STATUS" EXAMPLE; do
    grep -q "^$heading" <<<"$text" || { echo "no section $heading"; exit 1; }
done
echo "manual page: ok"
