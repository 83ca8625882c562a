#!/usr/bin/env bash
# The packages as a user meets them, from outside the source tree: the program, the module for
# Debian's python3, the manual page, the completion, the web site and the docs. ROOT: a folder
# the packages were extracted into (dpkg-deb -x); --stage BUILD: the build's install rules
# staged into a temporary folder (what the packages hold, without root); none: as installed.
#   tests/package/installed_check.sh [ROOT | --stage BUILD]
# KESH_WEB=OFF, KESH_PYTHON=OFF: the build made no web site, no module.
set -uo pipefail
root=${1:-}
if [ "$root" = --stage ]; then
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    cmake --install "$2" --prefix "$root/usr" >/dev/null || exit 1
fi
cd /
failures=0
fail() { echo "package check: $*" >&2; failures=$((failures + 1)); }

version=$(env -u KESH "$root/usr/bin/kesh" --version) || fail "kesh --version failed"
[[ $version == "kesh "* ]] || fail "kesh --version says '$version'"

# Debian's python3 finds the module in dist-packages, with no PYTHONPATH and no user site.
if [ "${KESH_PYTHON:-ON}" != OFF ]; then
    where=$(env -u PYTHONPATH ${root:+PYTHONPATH=$root/usr/lib/python3/dist-packages} /usr/bin/python3 -s -c \
        'import kesh; print(kesh.__version__, kesh.__path__[0])') || fail "import kesh failed"
    [[ $where == "${version#kesh } $root/usr/lib/python3/dist-packages/kesh" ]] || fail "import kesh gives '$where'"
fi

if [ -n "$root" ]; then page=$(man -l "$root/usr/share/man/man1/kesh.1.gz" 2>&1); else page=$(man kesh 2>&1); fi
for section in NAME SYNOPSIS "KESH EVOLVE" "KESH SURVEY" "KESH GALLERY"; do
    grep -q "^$section" <<<"$page" || fail "man kesh has no section $section"
done

# What the completion offers for a command line typed so far, at its end.
offers() {
    bash -c 'source "$1"; COMP_LINE=$2; COMP_POINT=${#2}; _kesh; echo "${COMPREPLY[*]}"' _ \
        "$root/usr/share/bash-completion/completions/kesh" "$1"
}
offered=$(offers "kesh ")
for subcommand in evolve measure survey gallery; do
    [[ " $offered " == *" $subcommand "* ]] || fail "completion offers '$offered', not $subcommand"
done
# What must be offered, then the line typed (bash hands over only what follows a ':').
scratch=$(mktemp -d)
touch "$scratch/life.rule"
while read -r want line; do
    offered=$(cd "$scratch" && offers "$line")
    [[ " $offered " == *" $want "* ]] || fail "completion of '$line' offers '$offered', not $want"
done <<'CASES'
evolve kesh ev
--density kesh measure --dens
totalistic: kesh survey --rules tot
density,lambda kesh survey --columns density,lam
json kesh measure --format j
--window kesh --win
gallery kesh help gal
life.rule kesh survey --rules file:li
life.rule kesh evolve --rule li
life.rule kesh --headless --rule li
CASES
rm -rf "$scratch"

[ "${KESH_WEB:-ON}" = OFF ] || [ -f "$root/usr/share/kesh/web/index.html" ] || fail "no web site in /usr/share/kesh/web"
[ -f "$root/usr/share/doc/kesh/README.md" ] && [ -d "$root/usr/share/doc/kesh/examples" ] || fail "no docs in /usr/share/doc/kesh"
[ "$failures" -eq 0 ] && echo "package check: kesh, import kesh, man kesh, completion, web site and docs in place"
exit $((failures > 0))
