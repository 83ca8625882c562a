#!/bin/sh
# The browser tests cannot run here: says why and is skipped (77), except in CI, which installs
# what they need and so must run them.
if [ "${CI:-}" = true ]; then
  echo "the browser tests need $1, which CI installs (scripts/install-deps --test)" >&2
  exit 1
fi
echo "skipped: the browser tests need $1 (scripts/install-deps --test installs it)"
exit 77
