#include "sky/OutageShade.h"

#include "formats/Contrast.h"

#include <QPalette>

QColor OutageSeasonShade(const QPalette& palette)
{
    // A quarter of the selection's colour: plainly a mark, never mistaken
    // for a selected row.
    constexpr double kHighlightShare = 0.25;
    const QColor shade = Blend(palette.color(QPalette::Active, QPalette::Base),
                               palette.color(QPalette::Active, QPalette::Highlight), kHighlightShare);
    return Readable(shade, {palette.color(QPalette::Active, QPalette::Text)});
}
