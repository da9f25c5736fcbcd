#!/usr/bin/env bash
# Installs what is missing, builds, and starts velmora on the sample definition.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ -x build/editor/velmora ]; then
    exec build/editor/velmora "$@" examples/sample.ruxj
fi
echo "velmora is not built yet: this command will start build/editor/velmora examples/sample.ruxj"
