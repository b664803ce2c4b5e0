#pragma once

#include <QFont>

namespace examora
{

// The serif face every paper document is set in, at `points`: Noto Serif for Latin, Greek and
// Cyrillic, with serif faces for Hebrew, Arabic, Japanese and Chinese after it, so that every
// script a teacher types prints in a face made for it (Debian's fonts-noto-core,
// fonts-noto-cjk and fonts-kacst). The PDF writer embeds each face it uses. Arabic is set in
// KACST's Naskh first: its lam-alef ligatures are the font's presentation forms, so a PDF
// reader gets the letters back, where Noto Naskh Arabic's ligatures carry no text.
QFont paperFont(qreal points, bool bold = false, bool italic = false);

} // namespace examora
