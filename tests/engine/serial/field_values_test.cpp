/*
 * Places JSON values in the fields of a Probe on an object called P and loads the scene. Accepted
 * values are dumped again and compared with their normalised form, which shows both that the value
 * was read and how it is written. Values of the wrong shape must make the load fail with an exact
 * message. Each case is plain JSON text joined into a scene string, so a new shape needs only a
 * table entry.
 */
#include "tests/engine/serial/serial_fixture.h"

namespace engine::serial_test {
namespace {

// One Probe field written in a file, and how the dump writes it back.
struct ValueCase {
  // Used twice: as the key written to the file and as the key looked up in the dump.
  const char* field;
  const char* written;
  // Parsed before comparing, so spacing and line breaks in it do not matter.
  const char* dumped;
};

class FieldValueTest : public SerialTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(FieldValueTest, ReadsTheFileShapeAndDumpsItBack) {
  const ValueCase& c = GetParam();
  // Other is there so that the reference cases have something to resolve to.
  WriteScene("Values", R"([{"name": "Other"}, {"name": "P", "components": [{"type": "Probe", "fields": {")" +
                           std::string(c.field) + "\": " + c.written + "}}]}]");
  Load("Values");
  Json dumped = DumpComponent(Get<Probe>("P"))["fields"][c.field];
  EXPECT_EQ(dumped, Json::parse(c.dumped)) << dumped.dump();
}

// Some conversions: the alpha 80 in "#FF000080" is 128, and 128 / 255 gives 0.501961. The tint
// field dumps as fractions but mark as hex, so [1, 2, 3, 4] becomes "#01020304", and a missing
// alpha is filled in as 1.0 or FF. Mood 2 is Asleep, counting from 0. A whole number written as
// 3.0 is accepted for an integer, a missing z becomes 0, and keys left out of a nested entry
// appear with their defaults.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FieldValueTest,
    ::testing::Values(ValueCase{"flag", "true", "true"}, ValueCase{"count", "-7", "-7"}, ValueCase{"count", "3.0", "3"},
                      ValueCase{"count", "2147483647", "2147483647"}, ValueCase{"count", "-2147483648", "-2147483648"},
                      ValueCase{"speed", "0.1", "0.1"}, ValueCase{"speed", "2", "2.0"},
                      ValueCase{"speed", "1.23456789", "1.23457"}, ValueCase{"money", "12345.67890123", "12345.6789"},
                      ValueCase{"label", R"("hi")", R"("hi")"}, ValueCase{"size", "[1, 2]", "[1.0, 2.0]"},
                      ValueCase{"offset", "[1, 2]", "[1.0, 2.0, 0.0]"},
                      ValueCase{"offset", "[1, 2, -0.0]", "[1.0, 2.0, 0.0]"},
                      ValueCase{"tint", R"("#FF000080")", "[1.0, 0.0, 0.0, 0.501961]"},
                      ValueCase{"tint", "[0.5, 0.25, 1]", "[0.5, 0.25, 1.0, 1.0]"},
                      ValueCase{"mark", R"("#10203040")", R"("#10203040")"},
                      ValueCase{"mark", R"("#a0b0c0")", R"("#A0B0C0FF")"},
                      ValueCase{"mark", "[1, 2, 3, 4]", R"("#01020304")"}, ValueCase{"mood", R"("Busy")", R"("Busy")"},
                      ValueCase{"mood", "2", R"("Asleep")"}, ValueCase{"target", R"("Other")", R"("Other")"},
                      ValueCase{"target", "null", "null"}, ValueCase{"target", R"("")", "null"},
                      ValueCase{"steps", "[1, 2.5]", "[1.0, 2.5]"}, ValueCase{"steps", "[]", "[]"},
                      ValueCase{"costs", R"([{"kind": "wood", "amount": 2, "from": "Other"}, {}])",
                                R"([{"kind": "wood", "amount": 2, "from": "Other"},
                                    {"kind": "", "amount": 0, "from": null}])"},
                      ValueCase{"main", R"({"amount": 5})", R"({"kind": "", "amount": 5, "from": null})"}));

// A value of the wrong shape, and the end of the message that refuses it.
struct BadValueCase {
  // A complete JSON object with its braces, unlike the bare value in ValueCase, so a case can
  // misspell the field name itself.
  const char* fields;
  // Starts right after the component's name; the test puts the file, object and component in
  // front.
  const char* message;
};

class BadFieldValueTest : public SerialTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadFieldValueTest, IsRefusedNamingTheFieldAndTheExpectation) {
  WriteScene("Bad",
             R"([{"name": "P", "components": [{"type": "Probe", "fields": )" + std::string(GetParam().fields) + "}]}]");
  std::string error;
  EXPECT_FALSE(SceneManager::LoadSceneNow("Bad", &error));
  // An exact match, so nothing may follow the expectation and the value that was found.
  EXPECT_EQ(error, ScenePath("Bad") + ": object 'P', component 'Probe', " + GetParam().message);
}

// Limits are tested one step outside: 2147483648 and -2147483649 are refused, while their
// neighbours load in the suite above. 1e39 fits a double but not a float, whose largest value is
// about 3.4e38. For size, both items are bad and the first is reported. In 'costs[1].amount' the
// index counts from 0: the empty first entry is valid, so the path leads to the second.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BadFieldValueTest,
    ::testing::Values(
        BadValueCase{R"({"count": "abc"})", R"(field 'count': expected a 32-bit integer, got "abc")"},
        BadValueCase{R"({"count": 3.5})", "field 'count': expected a 32-bit integer, got 3.5"},
        BadValueCase{R"({"count": 3000000000})", "field 'count': expected a 32-bit integer, got 3000000000"},
        BadValueCase{R"({"count": 2147483648})", "field 'count': expected a 32-bit integer, got 2147483648"},
        BadValueCase{R"({"count": -2147483649})", "field 'count': expected a 32-bit integer, got -2147483649"},
        BadValueCase{R"({"flag": null})", "field 'flag': expected true or false, got null"},
        BadValueCase{R"({"speed": "fast"})", R"(field 'speed': expected a number, got "fast")"},
        BadValueCase{R"({"speed": 1e39})", "field 'speed': expected a number, got 1e+39 (beyond the float range)"},
        BadValueCase{R"({"size": [1e308, "NaN"]})",
                     "field 'size': expected [x, y], got an array (item 0 is 1e+308, beyond the float range)"},
        BadValueCase{R"({"size": [1]})", "field 'size': expected [x, y], got an array"},
        BadValueCase{
            R"({"tint": "#GG0000"})",
            R"(field 'tint': expected a colour ("#RRGGBB", "#RRGGBBAA" or [r, g, b, a] from 0 to 1), got "#GG0000")"},
        BadValueCase{
            R"({"mark": [256, 0, 0]})",
            R"(field 'mark': expected a colour ("#RRGGBB", "#RRGGBBAA" or [r, g, b, a] from 0 to 255), got an array)"},
        BadValueCase{R"({"mood": "Angry"})",
                     R"(field 'mood': expected one of Calm, Busy, Asleep (or its number), got "Angry")"},
        BadValueCase{R"({"mood": 3})", "field 'mood': expected one of Calm, Busy, Asleep (or its number), got 3"},
        BadValueCase{R"({"target": 5})",
                     R"(field 'target': expected an object path ("A/B", "A/B:Type", "./A") or null, got 5)"},
        BadValueCase{R"({"steps": 1})", "field 'steps': expected an array, got 1"},
        BadValueCase{R"({"costs": [{}, {"amount": "x"}]})",
                     R"(field 'costs[1].amount': expected a 32-bit integer, got "x")"},
        BadValueCase{R"({"main": {"kind": 5}})", "field 'main.kind': expected a string, got 5"},
        BadValueCase{R"({"speeed": 1})",
                     "field 'speeed': no such field (fields: flag, count, speed, money, label, size, offset, tint, "
                     "mark, mood, target, steps, costs, main)"},
        BadValueCase{R"({"main": {"amout": 1}})", "field 'main.amout': no such field (fields: kind, amount, from)"}));

}  // namespace
}  // namespace engine::serial_test
