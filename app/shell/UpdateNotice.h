#pragma once

#include "app/platform/UpdateCheck.h"

#include <QString>
#include <QStringList>
#include <QVersionNumber>
#include <memory>

class QMessageBox;

// How the outcome of an update check is told to the user: the dialog's words as a value, and
// the dialog behind an interface so tests can take its place.
namespace zv {

struct UpdateNoticeContent {
    QString title;
    QString text;
    // Left to right; the last one closes the dialog without doing anything.
    QStringList buttons;
};

UpdateNoticeContent updateNoticeContent(const UpdateCheckResult& result,
                                        const QVersionNumber& current);

class UpdateNotice {
public:
    virtual ~UpdateNotice() = default;
    virtual void show(const UpdateCheckResult& result, const QVersionNumber& current) = 0;
};

// The dialog for the content, its buttons in order. Every text is shown as plain text: an error
// can carry the server's words, which must never become markup or a link.
std::unique_ptr<QMessageBox> makeUpdateNoticeBox(const UpdateNoticeContent& content);

// A message box; "Download" and "Release Notes" open their page in the browser.
class MessageBoxUpdateNotice : public UpdateNotice {
public:
    void show(const UpdateCheckResult& result, const QVersionNumber& current) override;
};

} // namespace zv
