#pragma once

#include <QString>

namespace platform {

// The running app's resources, laid out alike on both platforms: Contents/Resources inside
// the .app bundle on macOS, share/derlastor beside bin/ on Linux.
class Bundle {
public:
    static Bundle& main();

    QString resourcePath() const;

    // Path of resource `name` + "." + `type` inside `directory` (relative to the resource
    // root; empty means the root). Empty when no such file exists.
    QString pathForResource(const QString& name, const QString& type,
                            const QString& directory = {}) const;

    // The bundle folder itself (the .app on macOS, the folder holding bin/ on Linux).
    QString bundlePath() const;

    QString shortVersionString() const;

    // Lets tests point the app at a resource tree of their own.
    void setResourcePath(const QString& path);

private:
    Bundle() = default;
    QString resourcePath_;
};

} // namespace platform
