#!/usr/bin/env bash
# Checks that every file under src/ includes only from its own layer and the layers below it, and
# that the data code, the analysis and the system layer include no Qt header. Prints one line per
# include out of place and exits with 1 when there is any.
# usage: scripts/check_layers.sh [SRC_DIR]   (default: the src/ of this checkout)
set -euo pipefail
src=$(realpath "${1:-$(dirname "$0")/../src}")

# What each layer may include besides itself; "qt" stands for any Qt header.
declare -A allowed=(
  [platform/system]=""
  [platform/gui]="platform/system qt"
  [data]="platform/system"
  [analysis]="data platform/system"
  [controls]="platform/gui platform/system qt"
  [pictures]="analysis data platform/system qt"
  [window]="controls pictures analysis data platform/gui platform/system qt"
  [tools]="pictures analysis data platform/system"
)
# The command-line tool draws its pictures with Qt in these files only.
tools_qt_files=" tools/Sonogram_Png.cpp tools/Screen_Shot.cpp "

layer_of() {
  case $1 in
  platform/system/* | platform/gui/*) layer=${1%/*} ;;
  data/* | analysis/* | pictures/* | controls/* | window/* | tools/*) layer=${1%%/*} ;;
  *) layer="" ;;
  esac
}

# A path relative to src/ with its "." and ".." steps taken; empty when it leaves src/.
normalize() {
  local -a parts=() out=()
  local part
  IFS=/ read -r -a parts <<<"$1"
  for part in "${parts[@]}"; do
    case $part in
    "" | .) ;;
    ..)
      if ((${#out[@]} == 0)); then
        normal=""
        return
      fi
      unset 'out[-1]'
      ;;
    *) out+=("$part") ;;
    esac
  done
  normal=""
  for part in "${out[@]}"; do
    normal+=${normal:+/}$part
  done
}

faults=0
fault() {
  echo "$1: $2" >&2
  faults=$((faults + 1))
}

include_re='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]*)'
while IFS= read -r hit; do
  [[ $hit =~ $include_re ]] || continue
  rel=${BASH_REMATCH[1]#./}
  where="src/$rel:${BASH_REMATCH[2]}"
  name=${BASH_REMATCH[4]}
  layer_of "$rel"
  from=$layer
  if [[ -z $from ]]; then
    fault "$where" "the file is in no layer"
    continue
  fi
  if [[ ${BASH_REMATCH[3]} == "<" ]]; then
    [[ $name =~ ^Q[A-Za-z]*(/|$) ]] || continue
    [[ $from == tools && $tools_qt_files == *" $rel "* ]] && continue
    to=qt
  else
    # A quoted name is looked up beside the including file, then from src/; a header the build
    # writes counts where its template NAME.in lies.
    if [[ -f $src/${rel%/*}/$name || -f $src/${rel%/*}/$name.in ]]; then
      normalize "${rel%/*}/$name"
    elif [[ -f $src/$name || -f $src/$name.in ]]; then
      normalize "$name"
    else
      fault "$where" "includes \"$name\", which is not in src/"
      continue
    fi
    if [[ -z $normal ]]; then
      fault "$where" "includes \"$name\", which is outside src/"
      continue
    fi
    layer_of "$normal"
    to=$layer
    [[ $to == "$from" ]] && continue
  fi
  if [[ " ${allowed[$from]} " != *" $to "* ]]; then
    if [[ $to == qt ]]; then
      fault "$where" "$from includes Qt (<$name>)"
    else
      fault "$where" "$from includes from ${to:-outside the layers} (\"$name\")"
    fi
  fi
done < <(cd "$src" && grep -rnE --include='*.h' --include='*.cpp' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' . | sort -t: -k1,1 -k2,2n)

if ((faults)); then
  echo "$faults include(s) against the layering" >&2
  exit 1
fi
echo "Layering: every include points down"
