#!/usr/bin/env bash
# Checks that every line of the project's own C++ (source/, tests/, bench/, tools/) that a change
# touches is formatted as .clang-format says. The change is everything since the commit that
# added .clang-format, that commit included, plus uncommitted work in tracked files, so a landing
# of several commits is checked as a whole. Lines nobody touched keep their layout.
#
# Usage: scripts/check-format.sh [BASE]   BASE: the commit to check the change from instead.
set -euo pipefail
cd "$(dirname "$0")/.."

pathspecs=()
for folder in source tests bench tools; do
    for extension in cpp h hpp cc cxx hh; do
        pathspecs+=("$folder/*.$extension")
    done
done

if [ $# -gt 0 ]; then
    base=$(git rev-parse --verify --quiet "$1^{commit}") || { echo "check-format: '$1' is not a commit" >&2; exit 2; }
else
    gate=$(git log --diff-filter=A --format=%H -- .clang-format | tail -n 1)
    [ -n "$gate" ] || { echo "check-format: no commit adds .clang-format" >&2; exit 2; }

    # A shallow clone may end after the commit that added it: the history it has then starts
    # with a commit that seems to add every file, and whose parent is missing.
    if ! base=$(git rev-parse --verify --quiet "$gate^"); then
        if base=$(git rev-parse --verify --quiet HEAD^); then
            checked="HEAD's own commit"
        else
            base=$(git rev-parse HEAD)
            checked="uncommitted work only, as HEAD's parent is missing too"
        fi
        echo "check-format: the commit that added .clang-format is not in this history (a shallow clone?): checking $checked"
    fi
fi
short_base=$(git rev-parse --short "$base")

# clang-format 14's git clang-format exits with 0 whatever it finds: the diff it prints is the verdict.
fix=$(GIT_PAGER=cat git clang-format --diff "$base" -- "${pathspecs[@]}")

if grep -q '^diff --git' <<< "$fix"; then
    printf '%s\n' "$fix"
    echo "check-format: lines changed since $short_base are not formatted (the diff above fixes them)." >&2
    # --force applies the fix over uncommitted work too; it changes only the lines above.
    echo "check-format: to apply it, run: git clang-format --force $short_base -- source tests bench tools" >&2
    exit 1
fi

read -r files lines < <(git diff --numstat "$base" -- "${pathspecs[@]}" \
    | awk '$1 != "-" { files++; lines += $1 } END { print files + 0, lines + 0 }')
echo "check-format: $lines changed lines in $files C++ files since $short_base are formatted"
