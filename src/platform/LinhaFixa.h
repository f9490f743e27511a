// Fixed-width text lines in the printf style the text exports use: "%s", "%8s" (right-aligned
// in at least eight bytes), "%-5s" (left-aligned, padded with blanks to five bytes) and "%%".
// Widths count bytes of the single-byte file text, so an accented letter pads like any other;
// a longer text is never cut and an empty one gives as many blanks as the width.
#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>

namespace plataforma {

// The line `formato` with its fields replaced by `campos` in order; a field with no text
// left gives the empty text.
QString LinhaFixa(QStringView formato, std::initializer_list<QString> campos);

} // namespace plataforma
