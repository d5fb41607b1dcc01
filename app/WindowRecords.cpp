#include "app/WindowRecords.h"

#include "sky/FieldAids.h"

#include <QSettings>

namespace {

const QString kInstallerKey = QStringLiteral("servicos/instalador");

QString ReadingText(const std::optional<double>& v, const NumberLocale& locale)
{
    return v ? ReadingFigure(*v, locale) : QString();
}

} // namespace

WindowRecords::WindowRecords(QString path, QSettings* settings) : m_path(std::move(path)), m_settings(settings) {}

WindowRecords::~WindowRecords() = default;

RecordStore& WindowRecords::store(QWidget* parent)
{
    if (!m_store) {
        m_store = std::make_unique<RecordStore>(m_path);
        if (!m_store->damageMessage().isEmpty())
            Dialogs().showInformation(parent, m_store->damageMessage());
    }
    return *m_store;
}

void WindowRecords::useFile(const QString& path, QSettings* settings)
{
    m_store.reset();
    m_path = path;
    m_settings = settings;
}

QString WindowRecords::installer() const
{
    if (m_settings)
        return m_settings->value(kInstallerKey).toString();
    return QSettings().value(kInstallerKey).toString();
}

void WindowRecords::setInstaller(const QString& name)
{
    if (m_settings) {
        m_settings->setValue(kInstallerKey, name);
        return;
    }
    QSettings().setValue(kInstallerKey, name);
}

JobRecordFormText FormOfRecord(const JobRecord& record, const QString& caption, const QString& summary,
                               const NumberLocale& locale)
{
    JobRecordFormText form;
    form.caption = caption;
    form.summary = summary;
    form.customer = record.customer.name;
    form.phone = record.customer.phone;
    form.address = record.customer.address;
    form.installer = record.installer;
    form.level = ReadingText(record.readings.levelPct, locale);
    form.quality = ReadingText(record.readings.qualityPct, locale);
    form.mer = ReadingText(record.readings.merDb, locale);
    form.notes = record.notes;
    return form;
}

QString ReadRecordForm(const JobRecordFormText& form, JobRecord& record, const NumberLocale& locale)
{
    const struct {
        const QString* text;
        const char* what;
        EntryRange range;
        std::optional<double> JobReadings::*reading;
    } figures[] = {
        {&form.level, "O nível do sinal", kPercentRange, &JobReadings::levelPct},
        {&form.quality, "A qualidade do sinal", kPercentRange, &JobReadings::qualityPct},
        {&form.mer, "O MER", kMerRangeDb, &JobReadings::merDb},
    };
    JobReadings readings;
    for (const auto& f : figures) {
        const Entry<double> e = OptionalFigureEntry(f.text->trimmed(), QString::fromUtf8(f.what), f.range, locale);
        if (!e.problem.isEmpty())
            return e.problem;
        readings.*f.reading = e.value;
    }
    record.customer = {form.customer.trimmed(), form.phone.trimmed(), form.address.trimmed()};
    record.installer = form.installer.trimmed();
    record.readings = readings;
    record.notes = form.notes.trimmed();
    return QString();
}

QString RecordSummary(const JobRecord& record, const NumberLocale& locale)
{
    QStringList parts{PlaceText(PlaceOfRecord(record, {}), locale)};
    if (!record.satellite.isEmpty())
        parts << record.satellite;
    parts << record.when.toString(QStringLiteral("dd%1MM%1yyyy HH:mm").arg(locale.dateSeparator));
    return parts.join(QStringLiteral(" \u00b7 "));
}

bool AskRecord(QWidget* parent, JobRecord& record, const QString& caption, const QString& summary)
{
    JobRecordFormText form = FormOfRecord(record, caption, summary);
    while (Dialogs().askJobRecord(parent, form)) {
        const QString problem = ReadRecordForm(form, record);
        if (problem.isEmpty())
            return true;
        Dialogs().showError(parent, problem);
    }
    return false;
}
