/*
 * Appends each callback as name, dot and event to a journal owned by the test, so recorders
 * sharing one journal show the order among them.
 */
#pragma once
// A behaviour that writes what happens to it into a shared journal.
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace zeko::test {

class Recorder : public Behaviour {
public:
    Recorder(std::vector<std::string>& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}

    void Start() override { m_journal.push_back(m_name + ".Start"); }
    void Update() override { m_journal.push_back(m_name + ".Update"); }
    void LateUpdate() override { m_journal.push_back(m_name + ".LateUpdate"); }
    void OnApplicationQuit() override { m_journal.push_back(m_name + ".Quit"); }
    void Note(const std::string& what) { m_journal.push_back(m_name + "." + what); }

private:
    // Held by reference, so the vector must outlive every call made on this behaviour.
    std::vector<std::string>& m_journal;
    std::string m_name;
};

} // namespace zeko::test
