#!/usr/bin/env bash
# Drives scripts/check-format.sh in throwaway git repositories: every line touched since the
# commit that added .clang-format must be formatted, and no other line is looked at.
# Usage: check-format-tests.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" GIT_CONFIG_NOSYSTEM=1
mkdir "$HOME"
git config --global user.name "Format Test"
git config --global user.email "format-test@localhost"
git config --global init.defaultBranch main
git config --global advice.detachedHead false

commit_all() { git add -A && git commit -qm "$1"; }

# A file with one badly formatted line from before the gate, then the commit that adds it.
git init -q "$work/template"
cd "$work/template"
mkdir source scripts other
cat > source/Panel.cpp <<'CPP'
int first (int x)
{
    return x;
}

int  second(int x) { return x*2; }
CPP
commit_all "before the gate"
cp "$source_dir/.clang-format" .
cp "$source_dir/scripts/check-format.sh" scripts/
commit_all "the gate"

edit_first() { sed -i "s/    return x;/$1/" source/Panel.cpp; }

failures=0
# check NAME EXPECTED_STATUS EXPECTED_TEXT [ARGUMENT]: runs the script in the current repository.
check() {
    local output status=0
    output=$(scripts/check-format.sh ${4:+"$4"} 2>&1) || status=$?
    if [ "$status" -ne "$2" ] || ! grep -qF -- "$3" <<< "$output"; then
        echo "FAILED: $1 (status $status, expected $2 and output containing '$3'):"
        printf '%s\n' "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    else
        echo "ok: $1"
    fi
}

new_case() { rm -rf "$work/case"; cp -a "$work/template" "$work/case"; cd "$work/case"; }

new_case
edit_first "    return x + 1;"
check "a formatted change passes beside an untouched bad line" 0 "1 changed lines in 1 C++ files"

new_case
edit_first "    return x+1;"
check "a badly formatted uncommitted line fails and names its file" 1 "source/Panel.cpp"
check "the failure names the command that fixes it" 1 "git clang-format --force"
eval "$(scripts/check-format.sh 2>&1 | sed -n 's/.*run: //p')" > /dev/null
check "that command fixes it" 0 "are formatted"

new_case
edit_first "    return x+1;"
commit_all "a bad line"
printf 'int third (int x) { return x; }\n' >> source/Panel.cpp
commit_all "a good line after it"
check "a bad line in an earlier commit of the landing fails" 1 "+    return x + 1;"
check "an explicit base checks only from there" 0 "1 changed lines" HEAD~1

new_case
printf 'int  added(){return 0;}\n' > other/Tool.cpp
printf 'int  added(){return 0;}\n' > scripts/Tool.cpp
commit_all "code outside the project's folders"
check "code outside source, tests, bench and tools is not checked" 0 "0 changed lines in 0 C++ files"

new_case
mkdir -p tests/unit
printf 'int  added(){return 0;}\n' > tests/unit/New.h
commit_all "a new header"
check "a new file in a subfolder is checked" 1 "tests/unit/New.h"

# Shallow clones that end after the gate fall back to HEAD's own commit.
new_case
edit_first "    return x+1;"
commit_all "a bad line"
printf 'int third (int x) { return x; }\n' >> source/Panel.cpp
commit_all "a good line"
git clone -q --depth 2 "file://$work/case" "$work/good-on-bad"
printf 'int  fourth(){return 0;}\n' >> source/Panel.cpp
commit_all "another bad line"
git clone -q --depth 2 "file://$work/case" "$work/bad-on-good"
git clone -q --depth 1 "file://$work/case" "$work/one-commit"

cd "$work/good-on-bad"
check "a shallow clone says it falls back" 0 "not in this history"
check "a shallow clone checks only HEAD's own commit" 0 "1 changed lines in 1 C++ files"
cd "$work/bad-on-good"
check "a bad line in HEAD's own commit fails in a shallow clone" 1 "+int fourth() { return 0; }"
cd "$work/one-commit"
check "a one-commit clone checks uncommitted work" 0 "0 changed lines"
printf 'int  fifth(){return 0;}\n' >> source/Panel.cpp
check "a one-commit clone fails on a bad uncommitted line" 1 "source/Panel.cpp"

[ "$failures" -eq 0 ] || { echo "$failures check-format cases failed"; exit 1; }
