// The instance marker: a socket in the user's runtime folder named after a window class. The first
// instance listens on it once its game window class is registered; a second instance finds it
// with FindWindowW and asks the first to come to the front.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The owner-only folder that holds the markers: $XDG_RUNTIME_DIR, else a folder of our own in
// /tmp. Empty when no safe folder can be had.
std::string instanceMarkerFolder();
std::string instanceMarkerPath(const wchar_t* className);

// Starts listening under the class name. A marker left by an instance that no longer runs is
// replaced. False when another instance listens or the socket cannot be made.
bool listenAsInstance(const wchar_t* className);
// Stops listening and removes the marker.
void stopInstanceListener();

// Called on the listener's thread for each accepted request to come to the front.
void setInstanceRaiseCallback(std::function<void()> callback);
int instanceRaiseRequests();

// Sends the one request a first instance accepts. False when nothing listens at that path.
bool sendInstanceRaise(const std::string& markerPath);
bool instanceListening(const std::string& markerPath);

}  // namespace platform
