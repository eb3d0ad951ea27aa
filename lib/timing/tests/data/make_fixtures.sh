#!/bin/sh
# Makes the workbook fixtures of the timing tests with LibreOffice, from the
# two sources beside this script: timekeeper.csv (UTF-8, tab-separated) as
# xlsx, ods and xls, and sheets.fods (a cover sheet, a table that starts at
# B3, a second table) as xlsx, ods and xls. Run it from anywhere; the
# results are committed beside it.
set -e
here=$(cd "$(dirname "$0")" && pwd)
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
convert() {
  soffice -env:UserInstallation="file://$profile" --headless "$@" --outdir "$here" >/dev/null 2>&1
}
for format in xlsx ods xls; do
  convert --infilter="CSV:9,34,76,1" --convert-to "$format" "$here/timekeeper.csv"
  convert --convert-to "$format" "$here/sheets.fods"
done
