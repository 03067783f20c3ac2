#!/usr/bin/env bash
# The tests count the notifications their programs showed in the history of the test desktop's
# dunst, started with a history of its own length. Its session bus must start no service on
# demand: a call to the notification service before that dunst owns the name would start the
# machine's dunst with the machine's configuration (a history of 20), which could take the name
# first. So the bus names nothing it could start, and the name belongs to the desktop's dunst.
set -euo pipefail
# shellcheck disable=SC1090
source "$ZV_DESKTOP_ENV"

bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        "org.freedesktop.DBus.$1" "${@:2}"
}

failed=0
startable=$(bus ListActivatableNames | grep -o 'string "[^"]*"' | grep -v '"org.freedesktop.DBus"' ||
    true)
if [[ -n $startable ]]; then
    echo "the desktop's bus would start services on demand: ${startable//$'\n'/ }"
    failed=1
fi

owner=$(bus GetConnectionUnixProcessID string:org.freedesktop.Notifications |
    awk '/uint32/ {print $2}')
if [[ " $ZV_DESKTOP_PIDS " != *" $owner "* ]] ||
    ! tr '\0' ' ' <"/proc/$owner/cmdline" | grep -q -- "-config $ZV_DESKTOP_DIR/dunstrc"; then
    echo "the notification service is not the desktop's dunst: process $owner," \
        "$(tr '\0' ' ' <"/proc/$owner/cmdline" 2>/dev/null)"
    failed=1
fi
exit $failed
