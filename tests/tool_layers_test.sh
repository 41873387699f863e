#!/usr/bin/env bash
# The tool's layer check passes on the tree as it stands, and fails, naming the
# file and line, on a tree where a command folder includes another command or
# a floor includes a floor above it or a command, or a file at the top of
# tools/ includes a command.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check="$here/../scripts/check_tool_layers.sh"

bash "$check" "$here/.."

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for folder in common analysis sources plot compile lsp; do mkdir -p "$work/tools/$folder"; done
# What each place may include: the floors under it, its own folder, and the
# library's folders outside tools/.
printf '#include "common/cli.h"\n#include "analysis/analysis.h"\n#include "sources/decompile.h"\n#include "plot/plot_data.h"\n#include "model/coding.h"\n#include <vector>\n' \
  >"$work/tools/plot/fine.cpp"
printf '#include "common/cli.h"\n#include "analysis/lint.h"\n' >"$work/tools/sources/fine.h"
printf '#include "commands.h"\n#include "common/cli.h"\n' >"$work/tools/tool_main.cpp"
bash "$check" "$work"

planted() {  # FILE LINE: the check fails and names FILE:1
  local file="$1" line="$2" out rc=0
  printf '%s\n' "$line" >"$work/$file"
  out="$(bash "$check" "$work" 2>&1)" || rc=$?
  rm -f "$work/$file"
  if [ "$rc" -ne 1 ] || [[ "$out" != *"$work/$file:1:"* ]]; then
    echo "FAIL: '$line' in $file: exit $rc, output: $out"
    exit 1
  fi
}
planted tools/plot/bad.cpp '#include "compile/compile_command.h"'
planted tools/lsp/bad.h '  #  include "plot/plot_data.h"'
planted tools/analysis/bad.cpp '#include "sources/decompile.h"'
planted tools/common/bad.cpp '#include "analysis/analysis.h"'
planted tools/sources/bad_test.cpp '#include "lsp/server.h"'
planted tools/bad.cpp '#include "compile/compile_command.h"'
planted tools/bad_test.cpp '#include "plot/plot_data.h"'

bash "$check" "$work"
echo "ok"
