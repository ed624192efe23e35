#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The window's own images are PNG files, read as PNG by name: asked to recognise an image, Qt
// first offers it to every image plugin, which loads each plugin with its libraries at start-up
// only to find the PNG reader that Qt has built in.
QPixmap readPng(const QString &path);

// An icon drawn from PNG files of the same picture at several sizes.
QIcon pngIcon(const QStringList &paths);
