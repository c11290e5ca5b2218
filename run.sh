#!/usr/bin/env bash
# Installs what is missing, builds, and starts KORVEDAT on the built-in demo bus.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
exec build/app/korvedat --demo "$@"
