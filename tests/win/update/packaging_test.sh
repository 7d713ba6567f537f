#!/usr/bin/env bash
# The packages under Wine, in a Wine prefix of their own:
#   packaging_test.sh PACKAGES_DIR PREFIX
# The zip unpacks into a portable copy that keeps its data in AppData\; the
# installer installs (also over a running launcher and into a folder of the user's
# choice) and starts the launcher; the uninstaller removes what was installed and
# the launcher's registry entries, and keeps the user's data.
set -uo pipefail
packages=$(cd "$1" && pwd)
prefix=$2
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../../scripts" && pwd)
# shellcheck source=../../../scripts/wine-env.sh
. "$scripts/wine-env.sh"
export LC_ALL=C.UTF-8

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
wait_for() {  # wait_for SECONDS COMMAND...
  local end=$((SECONDS + $1))
  shift
  while ((SECONDS < end)); do "$@" && return 0; sleep 0.2; done
  "$@"
}

nimbril_wine_stop "$prefix"
rm -rf "$prefix"
nimbril_wine_setup "$prefix" || exit 1
nimbril_wine_keep_home_inside "$prefix"
trap 'nimbril_wine_stop "$prefix"' EXIT
user_dir=$(cd "$prefix/drive_c/users/$(ls "$prefix/drive_c/users" | grep -vx Public | head -n1)" && pwd)
documents="$user_dir/Documents"

zip=$(echo "$packages"/nimbril-*-portable.zip)
setup=$(echo "$packages"/nimbril-*-setup.exe)
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Nimbril'

reg_value() {  # reg_value KEY NAME: prints the value's data
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
launcher_running() {  # launcher_running WINDOWS_FOLDER_FRAGMENT
  pgrep -f -- "$1" >/dev/null
}
run_value_names() { reg_value "$run_key" Nimbril | grep -qiF -- "$1"; }
no_run_value() { ! wine reg query "$run_key" /v Nimbril >/dev/null 2>&1; }

# --- The portable zip -------------------------------------------------------
expected=$( (cd "$packages/stage/setup" && find . -mindepth 1 | sed 's|^\./||; s|^|Nimbril/|'; echo Nimbril; echo Nimbril/AppData) | sort)
listed=$(python3 -c 'import sys, zipfile; print("\n".join(i.filename.rstrip("/") for i in zipfile.ZipFile(sys.argv[1]).infolist()))' "$zip" | sort)
check "the zip holds exactly Nimbril\\ with the program, Res\\, Lang\\ and an empty AppData\\" test "$expected" = "$listed"

portable="$prefix/drive_c/Portable"
mkdir -p "$portable"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$portable"
before=$(cd "$portable" && find . | sort)
wine 'C:\Portable\Nimbril\nimbril.exe' start >/dev/null 2>&1 &
check "the portable copy starts" wait_for 30 test -f "$portable/Nimbril/AppData/Shortcuts/items.xml"
wine 'C:\Portable\Nimbril\nimbril.exe' exit >/dev/null 2>&1
check "the portable copy ends on exit" wait_for 20 eval '! launcher_running "C:\\\\Portable"'
after_outside=$(cd "$portable" && find . | sort | comm -13 <(echo "$before") - | grep -v '^\./Nimbril/AppData/' || true)
check "the portable copy wrote only under Nimbril\\AppData\\ (new: ${after_outside:-nothing})" test -z "$after_outside"
check "the portable copy left Documents alone" test ! -e "$documents/Nimbril"
wine reg delete "$run_key" /v Nimbril /f >/dev/null 2>&1

# --- The installer ------------------------------------------------------------
setup_win=$(winepath -w "$setup" 2>/dev/null)
installed="$user_dir/AppData/Local/Programs/Nimbril"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Nimbril Orvane.lnk"
wine "$setup_win" /S >/dev/null 2>&1
check "setup.exe /S returns 0" test $? -eq 0
check "the program is installed" test -f "$installed/nimbril.exe" -a -f "$installed/Res/Images/tray.ico" -a -f "$installed/Lang/Default.txt" -a -f "$installed/uninstall.exe"
check "the start-menu shortcut exists" test -f "$shortcut"
check "the uninstall entry names the version" test "$(reg_value "$uninstall_key" DisplayVersion)" = "$(basename "$setup" | sed 's/^nimbril-//; s/-setup.exe$//')"
check "the uninstall entry is quoted" eval 'reg_value "$uninstall_key" UninstallString | grep -q "^\"C:.*\\\\uninstall.exe\"$"'
check "the launcher runs and set its Run value" wait_for 30 run_value_names 'Programs\Nimbril\nimbril.exe'
check "the launcher runs hidden in the tray" launcher_running 'Programs\\Nimbril\\nimbril.exe'

# Installing again over the running launcher.
first_pid=$(pgrep -f -- 'Programs\\Nimbril\\nimbril.exe' | head -n1)
wine "$setup_win" /S >/dev/null 2>&1
check "setup.exe /S over a running launcher returns 0" test $? -eq 0
check "the launcher that ran was ended" wait_for 10 eval '! kill -0 "$first_pid" 2>/dev/null'
check "the new launcher runs" wait_for 30 launcher_running 'Programs\\Nimbril\\nimbril.exe'

# The user's data, and Explorer verbs of this installation and of another program.
mkdir -p "$documents/Nimbril/Shortcuts" "$installed/AppData"
[ -f "$documents/Nimbril/Shortcuts/items.xml" ] || echo '<items/>' > "$documents/Nimbril/Shortcuts/items.xml"
echo kept > "$installed/AppData/kept.txt"
install_win='C:\users\'"$(basename "$user_dir")"'\AppData\Local\Programs\Nimbril'
for class in '*' AllFilesystemObjects Directory InternetShortcut lnkfile; do
  wine reg add "HKCU\\Software\\Classes\\$class\\shell\\Nimbril\\command" /ve /d "$install_win\\nimbril.exe \"%1\"" /f >/dev/null 2>&1
done
wine reg add 'HKCU\Software\Classes\Directory\background\shell\Nimbril\command' /ve /d "$install_win\\VeltraneStarter.exe" /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Classes\Directory\shell\Other\command' /ve /d 'C:\Other\other.exe "%1"' /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Classes\Directory\background\shell\Other' /ve /d 'other' /f >/dev/null 2>&1

# --- The uninstaller ----------------------------------------------------------
wine "$install_win\\uninstall.exe" /S >/dev/null 2>&1
check "uninstall.exe /S finishes within 30 s" wait_for 30 test ! -e "$installed/nimbril.exe" -a ! -e "$installed/uninstall.exe"
check "the launcher has ended" wait_for 10 eval '! launcher_running "Programs\\\\Nimbril\\\\nimbril.exe"'
check "the installed files and folders are gone" test ! -e "$installed/Res" -a ! -e "$installed/Lang"
check "a file in the installation's AppData\\ remains" test -f "$installed/AppData/kept.txt"
check "the user's items remain" test -f "$documents/Nimbril/Shortcuts/items.xml"
check "the shortcut is gone" test ! -e "$shortcut"
check "the uninstall entry is gone" eval '! wine reg query "$uninstall_key" >/dev/null 2>&1'
check "the Run value is gone" no_run_value
for class in '*' AllFilesystemObjects Directory InternetShortcut lnkfile 'Directory\background'; do
  check "the Explorer verb of $class is gone" eval '! wine reg query "HKCU\\Software\\Classes\\$class\\shell\\Nimbril" >/dev/null 2>&1'
done
check "another program's verbs stay" eval 'wine reg query "HKCU\\Software\\Classes\\Directory\\shell\\Other\\command" >/dev/null 2>&1 && wine reg query "HKCU\\Software\\Classes\\Directory\\background\\shell\\Other" >/dev/null 2>&1'

# --- Another folder, chosen with /D= --------------------------------------------
chosen="$prefix/drive_c/Test Programs/Nimbril Ü"
wine cmd /c "$setup_win /S /D=C:\\Test Programs\\Nimbril Ü" >/dev/null 2>&1
check "/D= installs into the folder given" test -f "$chosen/nimbril.exe" -a -f "$chosen/uninstall.exe"
check "the launcher starts from there" wait_for 30 launcher_running 'Test Programs\\Nimbril'
# The new launcher writes its own Run value as it starts; let it, before planting another.
check "and sets its Run value" wait_for 30 run_value_names 'C:\Test Programs\Nimbril'
# Entries of a launcher in another folder are not this installation's to remove.
wine reg add "$run_key" /v Nimbril /d 'C:\Other Programs\Nimbril\nimbril.exe start' /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Classes\lnkfile\shell\Nimbril\command' /ve /d 'C:\Other Programs\Nimbril\nimbril.exe "%1"' /f >/dev/null 2>&1
wine "C:\\Test Programs\\Nimbril Ü\\uninstall.exe" /S >/dev/null 2>&1
check "and uninstalls from there" wait_for 30 test ! -e "$chosen/nimbril.exe"
check "leaving no launcher running" wait_for 10 eval '! launcher_running "Test Programs\\\\Nimbril"'
check "and another folder's Run value and verb in place" eval 'run_value_names "C:\\Other Programs" && wine reg query "HKCU\\Software\\Classes\\lnkfile\\shell\\Nimbril\\command" >/dev/null 2>&1'

echo "packaging: $failures failed"
[ "$failures" -eq 0 ]
