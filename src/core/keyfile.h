// The freedesktop key-file form that desktop entries and mimeapps.list files are written
// in: "[Group]" headers, "Key=Value" lines, "#" comments, and the escapes of string values.
#pragma once

#include <QHash>
#include <QString>

namespace ravix {

// The keys of one group, without the localised ones ("Name[ja]"); the first of a repeated
// key counts. Values are as written (still escaped), blanks around "=" dropped. Empty
// when the file cannot be read or has no such group.
using KeyGroup = QHash<QString, QString>;
KeyGroup readKeyGroup(const QString &path, const QString &groupName);

// A string value with its escapes \s \n \t \r \\ undone.
QString unescapeKeyValue(const QString &value);

// A text written as a string value: a backslash, a line break, a tab or a carriage return
// as its escape, so that the value stays on its line and reads back as the same text.
QString escapeKeyValue(const QString &text);

// One argument of an Exec line, quoted where the desktop entry rules ask for it (a blank or
// one of " ' \ > < ~ | & ; $ * ? # ( ) `), with "%" doubled so that it is not taken for a
// field code. The result is the value's text before escapeKeyValue.
QString quoteExecArgument(const QString &argument);

} // namespace ravix
