#pragma once

#include "applicationdelegate.h"
#include "atomicproperty.h"
#include "files.h"
#include "objects.h"
#include "statusfield.h"

#include <memory>

// The application's delegate: it holds the window's objects and carries the whole behaviour
// of the checker. The three status fields are the checker's only state: each probe writes its
// outcome into one of them, and the verdict judges the texts they show.
class AppDelegate : public platform::ApplicationDelegate {
public:
    explicit AppDelegate(platform::FileManager files = platform::FileManager{});

    void applicationDidFinishLaunching(const platform::Notification &notification) override;
    void check_osx_ready();
    void check_agent();
    void check_virusscan();
    void osx_ready(const platform::Object *sender);
    void recheck_pressed(const platform::Object *sender);
    bool
    applicationShouldTerminateAfterLastWindowClosed(const platform::Application &sender) override;

    std::shared_ptr<platform::Button> check_button() const;
    void setCheck_button(std::shared_ptr<platform::Button> button);
    std::shared_ptr<platform::Window> exit_button() const;
    void setExit_button(std::shared_ptr<platform::Window> window);
    std::shared_ptr<platform::StatusField> agent_version() const;
    void setAgent_version(std::shared_ptr<platform::StatusField> field);
    std::shared_ptr<platform::StatusField> av_version() const;
    void setAv_version(std::shared_ptr<platform::StatusField> field);
    std::shared_ptr<platform::StatusField> osx_version() const;
    void setOsx_version(std::shared_ptr<platform::StatusField> field);

private:
    const platform::FileManager files_;
    platform::AtomicProperty<platform::Button> check_button_;
    platform::AtomicProperty<platform::Window> exit_button_;
    platform::AtomicProperty<platform::StatusField> agent_version_;
    platform::AtomicProperty<platform::StatusField> av_version_;
    platform::AtomicProperty<platform::StatusField> osx_version_;
};
