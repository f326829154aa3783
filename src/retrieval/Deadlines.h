#pragma once

#include "CardLines.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What awaits the office: deeds whose expiry date falls in a window of time,
// deeds still to register and documents still to complete.

// The expiry dates looked at: from `from` to `to`, both included. Dates before
// `today` within it are the expired ones. A window whose end comes before its
// start holds nothing.
struct DeadlineWindow {
    QDate from;
    QDate to;

    // The next `days` days and, so that a deadline just missed is still seen,
    // the `days` days before today: an expired deed stays in view for as long
    // as the window looks ahead.
    static DeadlineWindow around(QDate today, int days)
    {
        return {today.addDays(-days), today.addDays(days)};
    }
    bool holds(QDate date) const { return date >= from && date <= to; }
};

struct Deadline {
    enum class Reason {
        Expiry,     // a deed's expiry date, in the window
        ToRegister, // a deed flagged to register
        ToComplete, // a document flagged to complete
    };
    Reason reason = Reason::Expiry;
    const archives::ArchiveDefinition* archive = nullptr;
    QString name;     // the card's name: the first column of its list line
    QString dateText; // the date as the card holds it, trimmed
    // The date, when it converts. Expiry: the expiry date; a deed to register:
    // its date of signature; a document to complete: its date of production
    // (the first date column of the archive's line).
    std::optional<QDate> date;
    std::int64_t daysLeft = 0; // from today to the date; negative once past
    ListEntry entry;           // the card's line and 1-based position in its file

    bool expired() const { return reason == Reason::Expiry && date && daysLeft < 0; }
};

inline const QString kInvalidDate = QStringLiteral("data non valida");

struct DeadlineList {
    // Deeds expiring in the window, by date (so the expired ones come first);
    // then the deeds to register, then the documents to complete, each by
    // date. Equal dates keep the order of the files.
    std::vector<Deadline> entries;
    // Deadlines whose date does not convert ("data non valida"), in the same
    // three groups, each in file order. An empty expiry date is no deadline
    // and is not listed; a pending card without a date is listed here.
    std::vector<Deadline> invalid;
};

// Reads the deeds and documents files (created empty when missing, as every
// read of an archive does). A file that cannot be read throws StorageError.
DeadlineList collectDeadlines(const QString& deedsPath, const QString& documentsPath, QDate today,
                              const DeadlineWindow& window);

// The launcher's reminder: the deeds whose expiry date falls within the 30
// days before or after today. A missing deeds file counts none and is not
// created; one that cannot be read throws StorageError.
inline constexpr int kReminderDays = 30;
int expiringDeedsCount(const QString& deedsPath, QDate today);
// "N atti in scadenza entro 30 giorni"; "1 atto in scadenza entro 30 giorni".
QString reminderText(int count);
