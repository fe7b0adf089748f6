#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/run.sh builds the program and the files shipped beside it, then
# starts it: never a test or a benchmark. The real script runs against a
# fresh build folder (configured for real, with Makefiles); its build step
# is recorded instead of run, and the targets it would build are worked out
# from the build's own target graph. The program is a stand-in.
#
#   run_builds_program_only.sh <source folder> <cmake>
set -euo pipefail
source_dir=$1
real_cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/bin" "$work/build"
cat > "$work/bin/cmake" <<WRAP
#!/usr/bin/env bash
if [ "\$1" = "--build" ]; then
  targets=()
  while [ \$# -gt 0 ]; do
    case "\$1" in --target|-t) shift; targets+=("\$1") ;; esac
    shift
  done
  echo "\${targets[*]:-all}" >> "$work/builds"
  exit 0
fi
exec "$real_cmake" "\$@"
WRAP
chmod +x "$work/bin/cmake"
# The package check of scripts/setup.sh may find something missing on this
# machine: nothing is installed from a test.
printf '#!/bin/sh\nexit 0\n' > "$work/bin/apt-get"
chmod +x "$work/bin/apt-get"
cat > "$work/build/ollinar" <<'PROGRAM'
#!/usr/bin/env bash
echo "program started with: $*"
PROGRAM
chmod +x "$work/build/ollinar"

output=$(PATH="$work/bin:$PATH" BUILD_DIR="$work/build" CMAKE_GENERATOR="Unix Makefiles" \
  bash "$source_dir/scripts/run.sh" --first-argument)

fail=0
complain() { echo "$*" >&2; fail=1; }
grep -q "program started with: --first-argument" <<<"$output" || complain "run.sh did not start the program: $output"
[ -f "$work/builds" ] || { echo "run.sh built nothing" >&2; exit 1; }
[ "$(wc -l < "$work/builds")" -eq 1 ] || complain "run.sh built more than once: $(cat "$work/builds")"

# Every target the recorded build reaches, by its folder ("CMakeFiles/ollinar.dir").
graph="$work/build/CMakeFiles/Makefile2"
declare -A reached=()
queue=()
for t in $(head -1 "$work/builds"); do
  if [ "$t" = all ]; then queue+=("all"); else queue+=("CMakeFiles/$t.dir"); fi
done
while [ ${#queue[@]} -gt 0 ]; do
  node=${queue[0]}
  queue=("${queue[@]:1}")
  [ -n "${reached[$node]:-}" ] && continue
  reached[$node]=1
  rule=$node; [ "$node" = all ] || rule="$node/all"
  while read -r dep; do
    queue+=("${dep%/all}")
  done < <(awk -v r="$rule:" '$1 == r && NF == 2 { print $2 }' "$graph")
done

for wanted in ollinar ollinar-mdbread corvane_makedemo demo_catalogue shipped_files; do
  [ -n "${reached[CMakeFiles/$wanted.dir]:-}" ] || complain "run.sh does not build $wanted"
done
for node in "${!reached[@]}"; do
  case "$node" in
    tests/* | bench/* | fuzz/*) complain "run.sh builds $node" ;;
  esac
done
exit $fail
