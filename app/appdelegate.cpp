/*
 * Fills the three status fields and keeps no result anywhere else: each probe's text goes into a
 * field, and the verdict reads the texts back from there. Launch runs both probes and then the
 * verdict, while a recheck runs only the probes. The three field setters must have run before any
 * check, as the checks use the fields without testing for null.
 */
#include "appdelegate.h"

#include "check_agent.h"
#include "check_osx_ready.h"
#include "check_virusscan.h"

#include <string>
#include <utility>

AppDelegate::AppDelegate(platform::FileManager files)
    : files_(std::move(files))
{
}

// The order matters: the verdict judges the texts that the agent and VirusScan probes have
// just put into their fields.
void AppDelegate::applicationDidFinishLaunching(const platform::Notification &)
{
    check_agent();
    check_virusscan();
    check_osx_ready();
}

void AppDelegate::check_osx_ready()
{
    const std::string agent_text = agent_version()->stringValue();
    const std::string virusscan_text = av_version()->stringValue();
    osx_version()->setStringValue(probes::readiness_verdict(files_, agent_text, virusscan_text));
}

void AppDelegate::check_agent()
{
    agent_version()->setStringValue(probes::agent_version(files_));
}

void AppDelegate::check_virusscan()
{
    av_version()->setStringValue(probes::virusscan_version(files_));
}

void AppDelegate::osx_ready(const platform::Object *) {}

// The verdict is left as it was judged at launch, even when the versions change.
void AppDelegate::recheck_pressed(const platform::Object *)
{
    // Neither probe reads the other's field, so these two could run in either order.
    check_agent();
    check_virusscan();
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed(const platform::Application &)
{
    // Closing the last window ends the application, which would otherwise run on with nothing to
    // show.
    return true;
}

std::shared_ptr<platform::Button> AppDelegate::check_button() const
{
    // The caller shares ownership, so the button stays alive while held, even if setCheck_button()
    // replaces it.
    return check_button_.get();
}

void AppDelegate::setCheck_button(std::shared_ptr<platform::Button> button)
{
    check_button_.set(std::move(button));
}

std::shared_ptr<platform::Window> AppDelegate::exit_button() const
{
    return exit_button_.get();
}

void AppDelegate::setExit_button(std::shared_ptr<platform::Window> window)
{
    exit_button_.set(std::move(window));
}

// Null until its setter has run, which the window tests before it compares the versions with the
// verdict.
std::shared_ptr<platform::StatusField> AppDelegate::agent_version() const
{
    return agent_version_.get();
}

void AppDelegate::setAgent_version(std::shared_ptr<platform::StatusField> field)
{
    agent_version_.set(std::move(field));
}

std::shared_ptr<platform::StatusField> AppDelegate::av_version() const
{
    return av_version_.get();
}

void AppDelegate::setAv_version(std::shared_ptr<platform::StatusField> field)
{
    av_version_.set(std::move(field));
}

std::shared_ptr<platform::StatusField> AppDelegate::osx_version() const
{
    return osx_version_.get();
}

void AppDelegate::setOsx_version(std::shared_ptr<platform::StatusField> field)
{
    osx_version_.set(std::move(field));
}
