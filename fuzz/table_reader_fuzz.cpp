// Any bytes as a table file: read, split and loaded into a sheet, both
// through a table that is kept and one that empties itself into the sheet.
#include "formats/TableFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TableFile table = TableFile::fromBytes(bytes);
    Sheet kept(5, 1);
    table.applyTo(kept);
    require(kept.rowCount() == std::max(table.lineCount(), 1));
    for (int r = 0; r < table.lineCount(); ++r) {
        const TableLine& line = table.line(r);
        // a line's fields fit the columns it asks for, and the sheet has them
        require(line.fields.size() <= line.width && line.width <= kept.colCount());
        for (int c = 0; c < line.fields.size(); ++c)
            require(kept.cell(c, r) == line.fields[c]);
    }
    Sheet emptied(5, 1);
    TableFile::fromBytes(bytes).applyTo(emptied);
    require(emptied == kept);
    return 0;
}
