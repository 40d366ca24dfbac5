#pragma once

#include "SemprillExport.h"

#include <string>

// Where the reverse-geocoding service is and how to reach it. Nothing is
// built in: the values come from a small INI file that the program writes
// from its settings, and the environment overrides each of them.
//
// File (first found): the path given to setConfigFile, else
// $BREVANTA_GEOCODE_CONFIG, else $XDG_CONFIG_HOME (or ~/.config) +
// "/Olmiro/Olmiro Brevanta/geocode.ini". Lines "name=value"; section lines
// and lines starting with "#" or ";" are skipped. Names: host, key, scheme,
// ca_file, connect_timeout_ms, timeout_ms.
// Environment: BREVANTA_GEOCODE_HOST, BREVANTA_GEOCODE_KEY,
// BREVANTA_GEOCODE_SCHEME, BREVANTA_GEOCODE_CA_FILE, BREVANTA_GEOCODE_TIMEOUT_MS.
class SEMPRILL_EXPORT GeocodeSettings
{
public:
    static GeocodeSettings load();
    static void setConfigFile(std::string path);

    // Empty when a request can be made, else why not (never holds the key).
    std::string problem() const;

    // localhost, 127.0.0.0/8 or ::1, with or without a ":port".
    static bool isLoopbackHost(const std::string& host);

    // scheme://host/...&ak=   (the key's value is appended by the caller)
    std::string endpoint() const;

    std::string scheme = "https";
    std::string host;    // name or address, with an optional ":port"
    std::string key;     // the access key: never logged
    std::string caFile;  // PEM file of certificates to trust instead of the system's; empty: the system's
    long connectTimeoutMs = 4000;
    long timeoutMs = 8000;

private:
    void readFile(const std::string& path);
    void readEnvironment();
    void set(const std::string& name, const std::string& value);
};
