#!/bin/sh
# Runs a checker and fails when it fails or has anything at all to say.
out=$("$@" 2>&1)
rc=$?
[ -n "$out" ] && printf '%s\n' "$out"
[ "$rc" -eq 0 ] && [ -z "$out" ]
