#!/bin/sh
# Runs a sanitized program with address-space randomisation off. The sanitizers of this compiler
# place their shadow memory at fixed addresses; on a kernel that randomises mappings with more
# bits than they expect, a mapping can land there, and the program dies at start-up (thread
# sanitizer every time, address sanitizer now and then) before any test has run. Where the
# personality call is refused, the program runs as it is.
if setarch "$(uname -m)" -R true 2>/dev/null; then
  exec setarch "$(uname -m)" -R "$@"
fi
exec "$@"
