// zv-ofxhost: load an OFX bundle, show what it offers, and render a frame through one of its
// plug-ins by hand. Run without arguments for the usage.

#include "testing/ofxhost/OfxHost.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace zv::ofxhost;

// Printed to stderr by main when there are fewer than two arguments or when the arguments match no
// command form. The render options listed here correspond one to one to the branches of the option
// loop in render.
const char* const usage =
    R"(usage: zv-ofxhost BUNDLE list
       zv-ofxhost BUNDLE describe PLUGIN [--context filter|general]
       zv-ofxhost BUNDLE render PLUGIN --in IMAGE --out IMAGE [options]

PLUGIN is an identifier or an index. Images are OpenEXR (".exr") or raw float RGBA with a
"<path>.txt" sidecar ("zv-float-rgba 1" / "bounds x1 y1 x2 y2").

render options:
  --context filter|general   the instance's context (default filter)
  --set NAME=VALUE           a saved value the instance opens with
  --edit NAME=VALUE          a user edit after opening (sends instance-changed)
  --press NAME               presses a push button after opening
  --bounds X1,Y1,X2,Y2       the output image's bounds (default: the input's)
  --window X1,Y1,X2,Y2       the render window (default: the output's bounds)
  --time T  --scale SX,SY  --field none|both|lower|upper  --view N
  --thumbnail                marks the render as a thumbnail
  --abort-after N            the host asks to abort after N abort queries
  --cpus N                   the CPU count the host reports
)";

// Every error in this file ends here. main catches the exception, prints "zv-ofxhost: " and the
// message, and returns 1. Being [[noreturn]] lets contextName, findPlugin and parseValue end
// without a return statement after the call.
[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

// Splits the text at commas and parses each part with std::stod, which must consume the whole
// part. Exactly count parts are required. For example, "0,0,1920,1080" with count 4 gives four
// doubles, and an empty text yields no parts and fails the count check.
std::vector<double> numbers(const std::string& text, std::size_t count, const char* option) {
    std::vector<double> values;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        try {
            std::size_t used = 0;
            values.push_back(std::stod(part, &used));
            if (used != part.size()) {
                // The empty message is caught by the catch below and replaced, so a part with
                // trailing junk (such as "2x", where used is 1 of 2) gets the same error as an
                // unparsable part.
                fail("");
            }
        } catch (...) {
            fail(std::string(option) + " expects " + std::to_string(count) +
                 " comma-separated numbers, got \"" + text + "\"");
        }
    }
    // Rejects too few or too many parts, e.g. "1,2,3" given to --bounds.
    if (values.size() != count) {
        fail(std::string(option) + " expects " + std::to_string(count) +
             " comma-separated numbers, got \"" + text + "\"");
    }
    return values;
}

// Each double is truncated toward zero by the int conversion, so "0.9,0,10.7,5" becomes
// {0,0,10,5}. The order is x1, y1, x2, y2.
OfxRectI rect(const std::string& text, const char* option) {
    const auto v = numbers(text, 4, option);
    return OfxRectI{int(v[0]), int(v[1]), int(v[2]), int(v[3])};
}

// Only the words "filter" and "general" are accepted; any other word ends in fail.
std::string contextName(const std::string& name) {
    if (name == "filter") {
        return kOfxImageEffectContextFilter;
    }
    if (name == "general") {
        return kOfxImageEffectContextGeneral;
    }
    fail("unknown context \"" + name + "\" (filter or general)");
}

// An identifier match is tried first, so an identifier that looks like a number wins over the
// index. The index text must be fully consumed, so "2a" is rejected. The catch also swallows any
// exception from bundle.plugin, so a bad index ends in the same "no plug-in" error.
Plugin& findPlugin(Bundle& bundle, const std::string& which) {
    if (Plugin* plugin = bundle.findPlugin(which)) {
        return *plugin;
    }
    try {
        std::size_t used = 0;
        const int index = std::stoi(which, &used);
        if (used == which.size()) {
            return bundle.plugin(index);
        }
    } catch (...) {
    }
    fail("no plug-in \"" + which + "\" in " + bundle.binaryPath());
}

// The value for a parameter of the given OFX type, from command-line text.
ParamValue parseValue(const std::string& type, const std::string& text) {
    // The type's empty value selects the parse. String types take the text as it is, double types
    // need a complete std::stod parse, and int types accept "true"/"false" as 1/0 or a complete
    // integer. For example, "0.5" for an int type stops after "0" (used 1 of 3) and fails. Any
    // other alternative falls through to fail.
    const ParamValue kind = Param::emptyValueFor(type);
    if (std::holds_alternative<std::string>(kind)) {
        return text;
    }
    try {
        std::size_t used = 0;
        if (std::holds_alternative<double>(kind)) {
            const double v = std::stod(text, &used);
            if (used == text.size()) {
                return v;
            }
        } else if (std::holds_alternative<int>(kind)) {
            if (text == "true" || text == "false") {
                return text == "true" ? 1 : 0;
            }
            const int v = std::stoi(text, &used);
            if (used == text.size()) {
                return v;
            }
        }
    } catch (...) {
    }
    fail("\"" + text + "\" is no value for a parameter of type " + type);
}

// Doubles go through std::to_string, which prints six decimals, so 0.5 shows as "0.500000". A
// value holding none of the three types, such as a push button's, prints "-".
std::string show(const ParamValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        return std::to_string(*i);
    }
    if (const double* d = std::get_if<double>(&value)) {
        return std::to_string(*d);
    }
    if (const std::string* s = std::get_if<std::string>(&value)) {
        return "\"" + *s + "\"";
    }
    return "-";
}

// Writes one line per property as "name = v1 v2 ...". Pointer properties print only "(pointer)",
// never their value.
void printProperties(const PropertySet& props, const std::string& indent) {
    for (const std::string& name : props.names()) {
        std::cout << indent << name << " =";
        switch (props.type(name)) {
        case PropertySet::Type::Int:
            for (int v : props.getInts(name)) {
                std::cout << ' ' << v;
            }
            break;
        case PropertySet::Type::Double:
            for (double v : props.getDoubles(name)) {
                std::cout << ' ' << v;
            }
            break;
        case PropertySet::Type::String:
            for (const std::string& v : props.getStrings(name)) {
                std::cout << " \"" << v << '"';
            }
            break;
        case PropertySet::Type::Pointer:
            std::cout << " (pointer)";
            break;
        }
        std::cout << '\n';
    }
}

// Describes every plug-in in turn. A failed describe is reported on that plug-in's line and does
// not stop the loop, so the command returns 0 even when some plug-ins fail.
int list(Bundle& bundle) {
    for (int i = 0; i < bundle.pluginCount(); ++i) {
        Plugin& plugin = bundle.plugin(i);
        const OfxStatus status = plugin.describe();
        std::cout << i << ": " << plugin.identifier() << ' ' << plugin.versionMajor() << '.'
                  << plugin.versionMinor();
        if (status == kOfxStatOK) {
            // The label is read only after describe returned OK.
            std::cout << " \"" << plugin.descriptor()->properties().getString(kOfxPropLabel) << '"';
        } else {
            std::cout << " (describe failed with status " << status << ')';
        }
        std::cout << '\n';
    }
    return 0;
}

// describeInContext must succeed before contextDescriptor is read. The output then lists the
// effect's properties followed by each clip and each parameter with its properties.
int describe(Plugin& plugin, const std::string& context) {
    if (OfxStatus status = plugin.describeInContext(context); status != kOfxStatOK) {
        fail("describe in " + context + " failed with status " + std::to_string(status));
    }
    std::cout << "effect " << plugin.identifier() << '\n';
    printProperties(plugin.descriptor()->properties(), "  ");
    const Effect* effect = plugin.contextDescriptor(context);
    for (const auto& clip : effect->clips()) {
        std::cout << "clip " << clip->name() << '\n';
        printProperties(clip->properties(), "  ");
    }
    for (const auto& param : effect->params()) {
        std::cout << "param " << param->name() << " (" << param->type() << ")\n";
        printProperties(param->properties(), "  ");
    }
    return 0;
}

// Parses every option first. It then reads the input, describes the plug-in in the context, builds
// the saved values, creates the instance, applies all edits and then all presses, renders,
// reports, and writes the output. Because parsing finishes first, every edit uses the final
// --time, and all edits precede all presses regardless of their order on the command line.
int render(Host& host, Plugin& plugin, const std::vector<std::string>& args) {
    std::string context = kOfxImageEffectContextFilter;
    std::string inPath;
    std::string outPath;
    std::vector<std::pair<std::string, std::string>> saved;
    std::vector<std::pair<std::string, std::string>> edits; // value "" with press
    std::vector<std::string> presses;
    std::optional<OfxRectI> bounds;
    RenderRequest request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Advances i past the consumed value, so the loop's own ++i moves on to the next option.
        // At the end of args it fails with "needs a value".
        auto next = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                fail(option + " needs a value");
            }
            return args[++i];
        };
        // Splits at the first '=', so "label=a=b" gives the name "label" and the value "a=b". An
        // empty name fails, while an empty value is accepted.
        auto assignment = [&]() {
            const std::string& text = next();
            const auto eq = text.find('=');
            if (eq == std::string::npos || eq == 0) {
                fail(option + " expects NAME=VALUE, got \"" + text + "\"");
            }
            return std::pair{text.substr(0, eq), text.substr(eq + 1)};
        };
        if (option == "--context") {
            context = contextName(next());
        } else if (option == "--in") {
            inPath = next();
        } else if (option == "--out") {
            outPath = next();
        } else if (option == "--set") {
            saved.push_back(assignment());
        } else if (option == "--edit") {
            edits.push_back(assignment());
        } else if (option == "--press") {
            presses.push_back(next());
        } else if (option == "--bounds") {
            // Left empty unless given; the output then takes the input image's bounds when it is
            // allocated.
            bounds = rect(next(), "--bounds");
        } else if (option == "--window") {
            request.renderWindow = rect(next(), "--window");
        } else if (option == "--time") {
            request.time = numbers(next(), 1, "--time")[0];
        } else if (option == "--scale") {
            const auto s = numbers(next(), 2, "--scale");
            request.renderScale = {s[0], s[1]};
        } else if (option == "--field") {
            const std::string field = next();
            if (field == "none") {
                request.field = kOfxImageFieldNone;
            } else if (field == "both") {
                request.field = kOfxImageFieldBoth;
            } else if (field == "lower") {
                request.field = kOfxImageFieldLower;
            } else if (field == "upper") {
                request.field = kOfxImageFieldUpper;
            } else {
                fail("unknown field \"" + field + "\" (none, both, lower or upper)");
            }
        } else if (option == "--view") {
            // Truncated toward zero like the other numeric options, so "1.7" selects view 1.
            request.view = int(numbers(next(), 1, "--view")[0]);
        } else if (option == "--thumbnail") {
            request.thumbnail = true;
        } else if (option == "--abort-after") {
            request.abortAfterRows = long(numbers(next(), 1, "--abort-after")[0]);
        } else if (option == "--cpus") {
            host.setCpuCount(unsigned(numbers(next(), 1, "--cpus")[0]));
        } else {
            fail("unknown option " + option);
        }
    }
    // Checked after the loop so that --in and --out may appear in any order.
    if (inPath.empty() || outPath.empty()) {
        fail("render needs --in and --out");
    }

    std::string error;
    auto source = std::make_shared<FloatImage>();
    // The input is read before the plug-in is described, so a bad image path fails first.
    if (!readImage(inPath, *source, error)) {
        fail(error);
    }
    if (OfxStatus status = plugin.describeInContext(context); status != kOfxStatOK) {
        fail("describe in " + context + " failed with status " + std::to_string(status));
    }
    const Effect* descriptor = plugin.contextDescriptor(context);
    // Types come from the context descriptor, not from the instance. An unknown name given to
    // --set therefore fails before any instance exists.
    auto typeOf = [&](const std::string& name) {
        const Param* param = descriptor->findParam(name);
        if (param == nullptr) {
            fail(plugin.identifier() + " has no parameter " + name);
        }
        return param->type();
    };
    ParamValues values;
    for (const auto& [name, text] : saved) {
        // A later --set of the same name overwrites the earlier one.
        values[name] = parseValue(typeOf(name), text);
    }
    auto instance = plugin.createInstance(context, values, error);
    if (!instance) {
        fail(error);
    }
    for (const auto& [name, text] : edits) {
        instance->editParam(name, parseValue(typeOf(name), text), request.time);
    }
    for (const std::string& name : presses) {
        // An empty value (std::monostate) marks the edit as a push-button press.
        instance->editParam(name, std::monostate{}, request.time);
    }
    instance->setSourceImage(source);
    // The output takes --bounds, or otherwise the source's bounds.
    FloatImage output(bounds.value_or(source->bounds), 0, 0, 0, 0);
    // The status is only reported. The output image is still written below whatever the render
    // returned.
    const OfxStatus status = instance->render(request, output);

    std::cout << "render status " << status << '\n';
    // Reports only a string parameter named exactly "status".
    for (const auto& param : instance->effect().params()) {
        if (param->type() == kOfxParamTypeString && param->name() == "status") {
            std::cout << "status parameter " << show(param->value()) << '\n';
        }
    }
    for (const Message& message : instance->messages()) {
        std::cout << "message " << message.type << ": " << message.text << '\n';
    }
    if (!writeImage(outPath, output, error)) {
        fail(error);
    }
    // Exit code 0 means the render returned OK, 1 means any other status or a thrown error, and 2
    // (from main) means a usage error.
    return status == kOfxStatOK ? 0 : 1;
}

} // namespace

// args drops the program name. list needs exactly two arguments, describe needs three or five
// (with "--context" at position 3), and render needs at least three. Any other shape prints the
// usage and returns 2. The bundle is loaded before the command is checked, so a bad bundle path
// returns 1 even when the command is malformed.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        std::cerr << usage;
        return 2;
    }
    try {
        Host host;
        std::string error;
        auto bundle = host.loadBundle(args[0], error);
        if (!bundle) {
            fail(error);
        }
        const std::string& command = args[1];
        if (command == "list" && args.size() == 2) {
            return list(*bundle);
        }
        if (command == "describe" && (args.size() == 3 || args.size() == 5)) {
            std::string context = kOfxImageEffectContextFilter;
            if (args.size() == 5) {
                if (args[3] != "--context") {
                    fail("unknown option " + args[3]);
                }
                context = contextName(args[4]);
            }
            return describe(findPlugin(*bundle, args[2]), context);
        }
        if (command == "render" && args.size() >= 3) {
            return render(host, findPlugin(*bundle, args[2]),
                          std::vector<std::string>(args.begin() + 3, args.end()));
        }
        std::cerr << usage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "zv-ofxhost: " << e.what() << '\n';
        return 1;
    }
}
