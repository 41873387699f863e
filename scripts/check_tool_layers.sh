#!/usr/bin/env bash
# Checks that the authors' tool keeps its floors: a command folder includes
# only the shared floors (common, analysis, sources), never another command;
# a floor includes only the floors under it. The files at the top of tools/
# (the dispatch and the tests' helpers) see the floors only: the list of
# commands is written by the build from the command folders. Lists each
# offending line and exits 1; exits 0 when none.
#   scripts/check_tool_layers.sh [ROOT]      ROOT defaults to the repository
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
tools="$root/tools"
[ -d "$tools" ] || exit 0

# The floors from the bottom up: each sees itself and the ones before it.
floors=(common analysis sources)

# The folders of tools/ that a file in `folder` may include from.
allowed_for() {
  local folder="$1" seen=() f
  for f in "${floors[@]}"; do
    seen+=("$f")
    if [ "$f" = "$folder" ]; then
      echo "${seen[*]}"
      return
    fi
  done
  echo "${floors[*]} $folder"  # a command: every floor and itself
}

status=0
# The folders, then the files at the top of tools/, which stand on the floors alone.
for dir in "$tools"/*/ "$tools"; do
  folder="$(basename "$dir")"
  if [ "$dir" = "$tools" ]; then
    allowed=" ${floors[*]} "
    depth=(-maxdepth 1)
  else
    allowed=" $(allowed_for "$folder") "
    depth=()
  fi
  # Quoted includes whose first path part names a folder of tools/.
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    target="$(sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"/]*)\/.*/\1/' <<<"$hit")"
    [ -d "$tools/$target" ] || continue
    if [[ "$allowed" != *" $target "* ]]; then
      echo "$hit"
      status=1
    fi
  done < <(find "$dir" "${depth[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cpp.in' \) -print0 |
           xargs -0 -r grep -nIHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' || true)
done
if [ "$status" -ne 0 ]; then
  echo "check_tool_layers: a tools/ folder includes a command folder or a floor above it;" \
       "commands stand on common/, analysis/ and sources/ only" >&2
fi
exit "$status"
