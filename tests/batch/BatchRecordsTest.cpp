// The records of the batch's tables written in place: each record's bytes
// as the cells would give them, at every length a number's field can take,
// and nothing written past what a record may touch.
#include "batch/AngleFields.h"

#include "sheet/NumberText.h"
#include "sheet/SheetColumns.h"
#include "tests/support/BatchTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using calc::LookFigures;
using calc::SkyPlace;

LookFigures above(long long az, long long el, bool hasSkew, long long skew)
{
    LookFigures f;
    f.sky = SkyPlace::Above;
    f.azimuth = az;
    f.elevation = el;
    f.hasSkew = hasSkew;
    f.skew = skew;
    return f;
}

// The record as the table's cells make it.
QByteArray expectedRecord(const QByteArray& leading, const LookFigures& f, const NumberLocale& locale, char delimiter)
{
    const auto number = [&](long long h) { return HundredthsText(h, locale).toLatin1(); };
    QByteArray out = leading;
    if (f.sky == SkyPlace::Below)
        return out + "----" + delimiter + "----" + delimiter + "----\r\n";
    out += number(f.azimuth) + delimiter + number(f.elevation) + delimiter;
    if (f.hasSkew)
        out += number(f.skew);
    return out + "\r\n";
}

class AngleFieldsIn : public ::testing::TestWithParam<const char*> {
protected:
    AngleFieldsIn()
        : m_locale(GetParam()), locale(CurrentNumberLocale()), fields(AngleFields::forLocale(locale)),
          delimiter(locale.decimal == QLatin1Char(',') ? ';' : ',')
    {
    }
    // The texts as one padded buffer of leading fields.
    static LeadingFields leadingOf(const std::vector<QByteArray>& texts)
    {
        LeadingFields leading;
        for (const QByteArray& t : texts)
            leading.append(t);
        leading.finish();
        return leading;
    }

    batchtest::LocaleScope m_locale;
    const NumberLocale locale;
    const std::optional<AngleFields> fields;
    const char delimiter;
};

TEST_P(AngleFieldsIn, EveryRecordIsTheCellsBytesAndTouchesNoMoreThanItMay)
{
    ASSERT_TRUE(fields);
    // Leading fields either side of a block's size, and none.
    std::vector<QByteArray> texts;
    for (int n : {0, 1, 14, 15, 16, 17, 31, 32, 33, 40})
        texts.push_back(n == 0 ? QByteArray() : QByteArray(n - 1, 'a' + static_cast<char>(n % 26)) + delimiter);
    const LeadingFields leading = leadingOf(texts);
    // Numbers at each change of their length, either sign, and the longest.
    const long long edges[] = {0, 1, 9, 99, 100, 999, 1000, 9999, 10000, 35999, 36000, 99999,
                               100000, 999999, 1000000, 123456789012LL, LLONG_MAX, LLONG_MIN};
    std::vector<LookFigures> figures;
    for (long long h : edges) {
        for (long long v : {h, h == LLONG_MIN ? h : -h}) {
            figures.push_back(above(v, v == LLONG_MIN ? LLONG_MAX : -v, true, v));
            figures.push_back(above(v, v, false, 0));
        }
    }
    LookFigures horizon = above(27000, 0, false, 0);
    horizon.sky = SkyPlace::Horizon;
    figures.push_back(horizon);
    figures.push_back(LookFigures{});

    constexpr char kUntouched = '\x7f';
    for (qsizetype a = 0; a < leading.count(); ++a) {
        const qsizetype b = (a * 3 + 1) % leading.count();
        for (const LookFigures& f : figures) {
            const QByteArray expected = expectedRecord(texts[a] + texts[b], f, locale, delimiter);
            ASSERT_LE(fields->anglesSize(f), fields->maxAnglesSize());
            std::vector<char> buffer(static_cast<size_t>(expected.size() + 2 * kFieldBlock), kUntouched);
            const char* end = fields->write(buffer.data(), leading[a], leading[b], f);
            ASSERT_EQ(QByteArray(buffer.data(), end - buffer.data()), expected)
                << "leading " << texts[a].size() << "+" << texts[b].size() << ", azimuth " << f.azimuth;
            EXPECT_EQ(end - buffer.data(), leading[a].size() + leading[b].size() + fields->anglesSize(f));
            // A block may spill past the record's end, by less than a block.
            for (size_t i = static_cast<size_t>(expected.size() + kFieldBlock); i < buffer.size(); ++i)
                ASSERT_EQ(buffer[i], kUntouched) << "byte " << i << " of a record of " << expected.size();
        }
    }
}

TEST_P(AngleFieldsIn, RecordsWrittenBackToBackLeaveEachOtherWhole)
{
    // Each record's spill lands in the next one's room, which that one
    // then writes over: the records read back as laid end to end.
    ASSERT_TRUE(fields);
    std::vector<QByteArray> texts;
    for (const char* city : {"São Paulo", "X", "Vila Bela da Santíssima Trindade", ""})
        texts.push_back(fields->leadingField(QString::fromUtf8(city)) + fields->leadingField(QStringLiteral("MT")));
    const LeadingFields leading = leadingOf(texts);
    const LookFigures figures[] = {above(1, 2, true, -3), LookFigures{}, above(35999, 8999, false, 0),
                                   above(12345, -1, true, 8999)};
    QByteArray expected;
    std::vector<char> buffer(1024, 'z');
    char* at = buffer.data();
    for (int round = 0; round < 3; ++round) {
        for (qsizetype i = 0; i < leading.count(); ++i) {
            const LookFigures& f = figures[(i + round) % 4];
            expected += expectedRecord(texts[i], f, locale, delimiter);
            at = fields->write(at, leading[i], {}, f);
        }
    }
    EXPECT_EQ(QByteArray(buffer.data(), at - buffer.data()), expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, AngleFieldsIn, ::testing::Values("pt_BR", "en_US"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 2);
                         });

} // namespace
