#pragma once

#include <QFile>
#include <QString>

// tqsl as the tests play it: records its arguments, writes the file named by
// -o, writes to stderr the lines tqsl 2.6.5 writes (its version line, then
// the report the environment gives, which ends in tqsl's "Final Status" line)
// and ends as the environment says.
inline const char* const kFakeTqsl = R"(#!/bin/sh
printf '%s\n' "$@" > "$FAKE_TQSL_ARGS"
out=""
prev=""
for a in "$@"; do
  if [ "$prev" = "-o" ]; then out="$a"; fi
  prev="$a"
done
if [ -n "$out" ] && [ "$FAKE_TQSL_TQ8" != "none" ]; then printf 'signed' > "$out"; fi
echo "TQSL Version 2.6.5 [unknown]" >&2
printf '%s\n' "${FAKE_TQSL_STATUS:-03:52:19 PM: Final Status: Success (0)}" >&2
case "$FAKE_TQSL_END" in
  kill) kill -9 $$ ;;
  hang) exec cat ;;
esac
exit ${FAKE_TQSL_EXIT:-0}
)";

// Writes the script as an executable file at path.
inline bool WriteFakeTqsl(const QString& path) {
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly) || script.write(kFakeTqsl) < 0)
        return false;
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
