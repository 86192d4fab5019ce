#!/usr/bin/env bash
# scripts/pg-essai over what a killed run leaves behind, and beside a folder it did not make.
#   pgessai.sh <scripts/pg-essai> <scratch folder> <port>
set -uo pipefail
essai=$1
dir=$2
port=$3
fautes=0
faute() {
  echo "FAIL: $1" >&2
  fautes=$((fautes + 1))
}
repond() {
  psql -X -At -h "$dir" -p "$port" -U kad_essai -d kad_essai -c "select 1" 2>/dev/null | grep -qx 1
}

"$essai" stop "$dir" >/dev/null 2>&1 || true
"$essai" start "$dir" "$port" >/dev/null || faute "first start"
repond || faute "no answer after the first start"
# The run is killed here: no stop. The next start must clear the running cluster and start afresh.
psql -X -q -h "$dir" -p "$port" -U kad_essai -d kad_essai -c "create table reste (n int)" || faute "create"
"$essai" start "$dir" "$port" >/dev/null || faute "start over a cluster left running"
repond || faute "no answer after the second start"
psql -X -At -h "$dir" -p "$port" -U kad_essai -d kad_essai -c "select to_regclass('reste') is null" |
  grep -qx t || faute "the second start kept the first cluster's data"
"$essai" stop "$dir" >/dev/null || faute "stop"
[ ! -e "$dir" ] || faute "stop left $dir"
repond && faute "still answering after the stop"
"$essai" stop "$dir" >/dev/null || faute "a second stop must be harmless"

# A folder pg-essai did not make is neither started over nor removed.
mkdir -p "$dir"
touch "$dir/precieux"
"$essai" start "$dir" "$port" >/dev/null 2>&1 && faute "started over a foreign folder"
"$essai" stop "$dir" >/dev/null 2>&1 && faute "stop accepted a foreign folder"
[ -f "$dir/precieux" ] || faute "a foreign folder lost its file"
rm -rf "$dir"

[ "$fautes" -eq 0 ] && echo "pg-essai: all cases passed"
exit "$fautes"
