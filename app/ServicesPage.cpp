#include "app/ServicesPage.h"

#include "app/DateEdit.h"
#include "app/Dialogs.h"
#include "app/JobSheets.h"
#include "app/PageControls.h"
#include "records/RecordCsv.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { When, Customer, Where, Satellite, Readings, ColumnCount };

} // namespace

ServicesPage::ServicesPage(JobModel& job, WindowRecords& records, QWidget* parent)
    : QWidget(parent), m_job(job), m_records(records)
{
    setObjectName(QStringLiteral("ServicesPage"));
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Procurar:"), this));
    m_search = NamedControl(new QLineEdit(this), "ServicesSearch");
    m_search->setPlaceholderText(QStringLiteral("cliente, cidade, satélite ou notas"));
    m_search->setClearButtonEnabled(true);
    filters->addWidget(m_search, 1);
    m_range = NamedControl(new QCheckBox(QStringLiteral("De"), this), "ServicesRange");
    filters->addWidget(m_range);
    m_from = NamedControl(new DateEdit(this), "ServicesFrom");
    m_until = NamedControl(new DateEdit(this), "ServicesUntil");
    const QDate today = QDate::currentDate();
    m_from->setDate(today.addMonths(-1));
    m_until->setDate(today);
    m_from->setEnabled(false);
    m_until->setEnabled(false);
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("até"), this));
    filters->addWidget(m_until);
    layout->addLayout(filters);

    m_table = NamedControl(new QTableWidget(0, ColumnCount, this), "ServicesTable");
    m_table->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Cliente"), QStringLiteral("Local"),
                                        QStringLiteral("Satélite"), QStringLiteral("Leituras")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(Where, QHeaderView::Stretch);
    layout->addWidget(m_table, 1);

    m_opened = NamedControl(new QLabel(this), "ServicesOpened");
    m_opened->setWordWrap(true);
    layout->addWidget(m_opened);

    auto* buttons = new QHBoxLayout;
    const struct {
        const char* name;
        const char* text;
        void (ServicesPage::*handler)();
    } commands[] = {
        {"ServicesOpen", "Abrir", &ServicesPage::openSelected},
        {"ServicesPrint", "Imprimir ficha", &ServicesPage::printSelected},
        {"ServicesEdit", "Editar", &ServicesPage::editSelected},
        {"ServicesDelete", "Excluir", &ServicesPage::deleteSelected},
        {"ServicesExport", "Exportar CSV", &ServicesPage::exportCsv},
        {"ServicesImport", "Importar CSV", &ServicesPage::importCsv},
    };
    for (const auto& c : commands) {
        QPushButton* button = MakeButton(this, c.name, QString::fromUtf8(c.text));
        ConnectHandler(button, this, [this, handler = c.handler] { (this->*handler)(); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(m_search, &QLineEdit::textChanged, this, [this] { RunHandler(this, [this] { refresh(); }); });
    connect(m_range, &QCheckBox::toggled, this, [this](bool on) {
        m_from->setEnabled(on);
        m_until->setEnabled(on);
        RunHandler(this, [this] { refresh(); });
    });
    for (DateEdit* edit : {m_from, m_until})
        connect(edit, &QDateEdit::dateChanged, this, [this] { RunHandler(this, [this] { refresh(); }); });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this] { RunHandler(this, [this] { openSelected(); }); });
    connect(&m_job, &JobModel::changed, this, &ServicesPage::jobChanged);
}

RecordStore& ServicesPage::store()
{
    return m_records.store(window());
}

void ServicesPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Jobs saved on the page "Apontamento", or by another instance, since.
    RunHandler(this, [this] { refresh(); });
}

void ServicesPage::refresh()
{
    const QString current = selected() ? selected()->id : QString();
    RecordQuery query;
    query.text = m_search->text();
    if (m_range->isChecked()) {
        query.from = m_from->date();
        query.until = m_until->date();
    }
    m_shown = store().list(query);
    m_table->setRowCount(static_cast<int>(m_shown.size()));
    const QChar sep = CurrentNumberLocale().dateSeparator;
    for (int row = 0; row < static_cast<int>(m_shown.size()); ++row) {
        const JobRecord& r = m_shown[static_cast<size_t>(row)];
        const QString cells[ColumnCount] = {
            r.when.toString(QStringLiteral("dd%1MM%1yyyy HH:mm").arg(sep)),
            r.customer.name,
            PlaceText(PlaceOfRecord(r, {})),
            r.satellite,
            ReadingsText(r.readings),
        };
        for (int col = 0; col < ColumnCount; ++col) {
            auto* item = new QTableWidgetItem(QString(cells[col]).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            m_table->setItem(row, col, item);
        }
        if (r.id == current)
            m_table->selectRow(row);
    }
    m_table->resizeColumnToContents(When);
}

const JobRecord* ServicesPage::selected() const
{
    const QList<QTableWidgetItem*> items = m_table->selectedItems();
    if (items.isEmpty())
        return nullptr;
    const int row = items.front()->row();
    return row >= 0 && row < static_cast<int>(m_shown.size()) ? &m_shown[static_cast<size_t>(row)] : nullptr;
}

void ServicesPage::select(int row)
{
    m_table->selectRow(row);
}

void ServicesPage::restore(const JobRecord& record)
{
    m_restoring = true;
    QString said;
    try {
        said = RestoreJob(record, m_job);
    } catch (...) {
        m_restoring = false;
        throw;
    }
    m_restoring = false;
    m_opened->setText(QStringLiteral("Serviço aberto: %1, %2.").arg(record.customer.name, RecordSummary(record)));
    if (!said.isEmpty())
        Dialogs().showInformation(window(), said);
}

void ServicesPage::jobChanged(JobModel::Aspects what)
{
    // Another site typed or chosen: the job at hand is no longer the one
    // opened.
    if (!m_restoring && (what & JobModel::Aspect::Site))
        m_opened->clear();
}

void ServicesPage::openSelected()
{
    const JobRecord* r = selected();
    if (!r) {
        Dialogs().showInformation(window(), QStringLiteral("Escolha um serviço na lista."));
        return;
    }
    restore(*r);
}

void ServicesPage::printSelected()
{
    const JobRecord* r = selected();
    if (!r) {
        Dialogs().showInformation(window(), QStringLiteral("Escolha um serviço na lista."));
        return;
    }
    const JobRecord record = *r;
    // The sheet is the job's own: its site, satellite, date and dish first.
    restore(record);
    JobSheetContent content = JobSheetOfJob(m_job);
    content.record = JobSheetRecordOf(record);
    PreviewJobSheet(window(), m_printer, content);
}

void ServicesPage::editSelected()
{
    const JobRecord* r = selected();
    if (!r) {
        Dialogs().showInformation(window(), QStringLiteral("Escolha um serviço na lista."));
        return;
    }
    JobRecord record = *r;
    if (!AskRecord(window(), record, QStringLiteral("Editar serviço"), RecordSummary(record)))
        return;
    store().save(record);
    refresh();
}

void ServicesPage::deleteSelected()
{
    const JobRecord* r = selected();
    if (!r) {
        Dialogs().showInformation(window(), QStringLiteral("Escolha um serviço na lista."));
        return;
    }
    const QString question =
        QStringLiteral("Excluir o serviço de %1 (%2)? Ele não poderá ser recuperado.")
            .arg(r->customer.name.isEmpty() ? QStringLiteral("cliente sem nome") : r->customer.name, RecordSummary(*r));
    if (!Dialogs().askConfirmation(window(), question))
        return;
    store().remove(r->id);
    refresh();
}

void ServicesPage::exportCsv()
{
    SaveFileRequest request;
    request.caption = QStringLiteral("Exportar serviços");
    request.filters = QStringList{QStringLiteral("Arquivo CSV (*.csv)")};
    request.defaultSuffix = QStringLiteral("csv");
    request.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.fileName = QStringLiteral("servicos.csv");
    StartAtLastFile(request, m_csvFile);
    const std::optional<SaveFileAnswer> answer = Dialogs().askSaveFile(window(), request);
    if (!answer)
        return;
    const std::vector<JobRecord> jobs = store().list();
    WriteRecordsCsv(answer->path, jobs);
    m_csvFile = answer->path;
    Dialogs().showInformation(window(), QStringLiteral("%1 serviço(s) exportado(s).").arg(jobs.size()));
}

void ServicesPage::importCsv()
{
    const QString file = Dialogs().askOpenFile(window(), QStringLiteral("Importar serviços"),
                                               {QStringLiteral("Arquivo CSV (*.csv)")},
                                               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (file.isEmpty())
        return;
    const ImportResult result = store().importRecords(ReadRecordsCsvFile(file));
    refresh();
    Dialogs().showInformation(window(), ImportSummary(result));
}
