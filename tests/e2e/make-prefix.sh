#!/usr/bin/env bash
# Makes the template Wine prefix that every end-to-end test copies.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ov_prefix_template "$ORBIVANE_WORK/template-prefix"
