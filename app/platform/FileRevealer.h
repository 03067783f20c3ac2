#pragma once

#include <QString>

// Showing a folder or a file to the user in the desktop's file manager. An interface so that
// tests can record what would be opened instead of opening windows.
namespace zv {

class FileRevealer {
public:
    virtual ~FileRevealer() = default;
    // Opens a file-manager window on the folder, nothing selected. Fire and forget: the caller
    // cannot do anything useful with a failure.
    virtual void revealFolder(const QString& folder) = 0;
    // Opens a file-manager window on the file's folder with the file selected; where the desktop
    // cannot select it, the folder alone. Fire and forget as well.
    virtual void revealFile(const QString& file) = 0;
};

} // namespace zv
