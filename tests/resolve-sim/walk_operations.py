"""Walks every scripting operation the generated programs use, through the fake library loaded by
path as they load it, and checks each answer against the scene file.

    python3 walk_operations.py <library> <scene.json> <empty folder for exported stills>

Prints "walk: ok" and ends with 0, or prints each failed check and ends with 1. The walk leaves
the project changed in ways the calling test checks from the stand-in's state.
"""

import importlib.util
import json
import os
import sys

failures = []


def check(what, actual, expected):
    if actual != expected:
        failures.append("%s: got %r, expected %r" % (what, actual, expected))


def raises(what, kind, call):
    try:
        call()
    except kind:
        return
    except Exception as error:  # noqa: BLE001 - any other kind is the failure we report
        failures.append("%s: raised %s, expected %s" % (what, type(error).__name__, kind.__name__))
        return
    failures.append("%s: raised nothing, expected %s" % (what, kind.__name__))


def main():
    library, scene_path, export_folder = sys.argv[1:4]
    with open(scene_path, encoding="utf-8") as f:
        scene = json.load(f)
    project_scene = scene["project"]
    timeline_scene = project_scene["timeline"]
    current = timeline_scene["currentItem"]
    clip_scene = timeline_scene["clips"][current]
    version_scene = clip_scene["versions"][0]
    group_scene = project_scene["groups"][0]
    albums_scene = project_scene["gallery"]["albums"]

    spec = importlib.util.spec_from_file_location("fusionscript", library)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)

    # Resolve
    check("scriptapp('Fusion')", module.scriptapp("Fusion"), None)
    resolve = module.scriptapp("Resolve")
    if resolve is None:
        print("walk: scriptapp('Resolve') answered None")
        return 1
    major, minor, patch = (int(n) for n in scene["version"].split("."))
    check("GetVersion()[:3]", list(resolve.GetVersion()[:3]), [major, minor, patch])
    check("GetVersionString()", resolve.GetVersionString(), scene["version"])
    check("OpenPage('color')", resolve.OpenPage("color"), True)
    check("OpenPage('nowhere')", resolve.OpenPage("nowhere"), False)

    # Project
    project = resolve.GetProjectManager().GetCurrentProject()
    check("GetCurrentProject() is an object", project is None, False)
    check("GetSetting('nodeStackLayers')", project.GetSetting("nodeStackLayers"),
          project_scene["settings"]["nodeStackLayers"])
    check("GetSetting('unknown')", project.GetSetting("unknown"), "")
    check("RefreshLUTList()", project.RefreshLUTList(), True)

    # Timeline and clips
    timeline = project.GetCurrentTimeline()
    items = timeline.GetItemListInTrack("video", 1)
    check("GetItemListInTrack('video', 1) length", len(items), len(timeline_scene["clips"]))
    check("GetItemListInTrack('video', 2)", timeline.GetItemListInTrack("video", 2), [])
    check("GetTrackCount('video')", timeline.GetTrackCount("video"), 1)
    check("GetTrackCount('audio')", timeline.GetTrackCount("audio"), 0)
    clip = timeline.GetCurrentVideoItem()
    check("GetCurrentVideoItem() is item %d" % current, clip, items[current])
    check("timeline GetName()", timeline.GetName(), timeline_scene.get("name", ""))
    check("GetName() of the current item", clip.GetName(),
          timeline_scene["clips"][current].get("name", ""))
    unique_ids = [item.GetUniqueId() for item in items]
    check("GetUniqueId() differs between items", len(set(unique_ids)), len(items))
    check("GetUniqueId() stays", clip.GetUniqueId(), unique_ids[current])
    check("hasattr(timeline, 'GetNodeGraph')", hasattr(timeline, "GetNodeGraph"), True)
    timeline_graph = timeline.GetNodeGraph()
    check("timeline GetNumNodes()", timeline_graph.GetNumNodes(), len(timeline_scene["graph"]))
    check("timeline GetNodeLabel(1)", timeline_graph.GetNodeLabel(1),
          timeline_scene["graph"][0]["label"])
    check("timeline GetToolsInNode(1)", timeline_graph.GetToolsInNode(1),
          timeline_scene["graph"][0]["tools"])

    # Node graphs of the clip, its layers and its colour group
    layer1 = clip.GetNodeGraph(1)
    check("GetNodeGraph() is layer 1", clip.GetNodeGraph(), layer1)
    layers = version_scene["layers"]
    for number, layer in enumerate(layers, start=1):
        graph = clip.GetNodeGraph(number)
        check("layer %d GetNumNodes()" % number, graph.GetNumNodes(), len(layer))
        for index, node in enumerate(layer, start=1):
            check("layer %d GetNodeLabel(%d)" % (number, index), graph.GetNodeLabel(index),
                  node["label"])
            expected_tools = node.get("tools", ["OFX: Zelo Vantis"] if "ofx" in node else [])
            check("layer %d GetToolsInNode(%d)" % (number, index), graph.GetToolsInNode(index),
                  expected_tools or None)
    check("GetNodeGraph(%d)" % (len(layers) + 1), clip.GetNodeGraph(len(layers) + 1), None)
    check("GetNodeLabel(99)", layer1.GetNodeLabel(99), None)
    check("SetNodeEnabled(1, True)", layer1.SetNodeEnabled(1, True), True)
    check("SetNodeEnabled(99, True)", layer1.SetNodeEnabled(99, True), False)
    raises("GetNodeLabel('1')", TypeError, lambda: layer1.GetNodeLabel("1"))
    raises("GetNumNodes(1)", TypeError, lambda: layer1.GetNumNodes(1))
    raises("layer1.NoSuchCall", AttributeError, lambda: layer1.NoSuchCall)

    group = clip.GetColorGroup()
    check("GetPreClipNodeGraph() label", group.GetPreClipNodeGraph().GetNodeLabel(1),
          group_scene["preClip"][0]["label"])
    check("GetPostClipNodeGraph() label", group.GetPostClipNodeGraph().GetNodeLabel(1),
          group_scene["postClip"][0]["label"])
    check("other clip GetColorGroup()", items[1 - current].GetColorGroup(), None)

    # Each clip has an id of its own, the same at every call.
    check("GetUniqueId() again", clip.GetUniqueId(), clip.GetUniqueId())
    check("GetUniqueId() of two clips differ",
          clip.GetUniqueId() != items[1 - current].GetUniqueId(), True)

    # Grade versions: graphs fetched before a load address the loaded version's nodes.
    check("GetCurrentVersion()", clip.GetCurrentVersion(),
          {"versionName": version_scene["name"], "versionType": 0})
    check("AddVersion('Tmp', 0)", clip.AddVersion("Tmp", 0), True)
    check("AddVersion('Tmp', 0) again", clip.AddVersion("Tmp", 0), False)
    check("GetVersionNameList(0)", clip.GetVersionNameList(0),
          [version["name"] for version in clip_scene["versions"]] + ["Tmp"])
    check("GetVersionNameList(1)", clip.GetVersionNameList(1), [])
    other = clip_scene["versions"][1]
    check("LoadVersionByName(other)", clip.LoadVersionByName(other["name"], 0), True)
    check("label after load", layer1.GetNodeLabel(1), other["layers"][0][0]["label"])
    check("LoadVersionByName('Tmp', 0)", clip.LoadVersionByName("Tmp", 0), True)
    check("label in the copy", layer1.GetNodeLabel(1), layers[0][0]["label"])
    check("switch in the copy", layer1.SetNodeEnabled(2, False), True)
    check("DeleteVersionByName current", clip.DeleteVersionByName("Tmp", 0), False)
    check("LoadVersionByName back", clip.LoadVersionByName(version_scene["name"], 0), True)
    check("DeleteVersionByName('Tmp', 0)", clip.DeleteVersionByName("Tmp", 0), True)
    check("DeleteVersionByName('Tmp', 0) again", clip.DeleteVersionByName("Tmp", 0), False)
    check("LoadVersionByName('Tmp', 0) gone", clip.LoadVersionByName("Tmp", 0), False)

    # Gallery and albums
    gallery = project.GetGallery()
    albums = gallery.GetGalleryStillAlbums()
    check("album names", [gallery.GetAlbumName(a) for a in albums], [a["name"] for a in albums_scene])
    user_album = gallery.GetCurrentStillAlbum()
    check("GetCurrentStillAlbum()", user_album, albums[project_scene["gallery"]["currentAlbum"]])
    check("stills of the user's album", len(user_album.GetStills()),
          len(albums_scene[0].get("stills", [])))
    check("GetLabel of its first still", user_album.GetLabel(user_album.GetStills()[0]),
          albums_scene[0]["stills"][0]["label"])
    staging = gallery.CreateGalleryStillAlbum()
    check("SetAlbumName()", gallery.SetAlbumName(staging, "Staging"), True)
    check("GetAlbumName()", gallery.GetAlbumName(staging), "Staging")
    check("SetCurrentStillAlbum()", gallery.SetCurrentStillAlbum(staging), True)
    check("current after SetCurrentStillAlbum", gallery.GetCurrentStillAlbum(), staging)

    # Stills: grab, label three ways, export in every format, import, delete.
    still = timeline.GrabStill()
    check("GrabStill() lands in the current album", staging.GetStills(), [still])
    check("album SetLabel()", staging.SetLabel(still, "a"), True)
    check("album GetLabel()", staging.GetLabel(still), "a")
    check("gallery SetLabel()", gallery.SetLabel(still, "b"), True)
    check("label after gallery SetLabel", staging.GetLabel(still), "b")
    check("still SetLabel()", still.SetLabel("c"), True)
    check("label after still SetLabel", staging.GetLabel(still), "c")
    magic = {"drx": b"<?xml", "jpg": b"\xff\xd8\xff", "dpx": b"SDPX"}
    for fmt in ("drx", "jpg", "dpx"):
        prefix = "P_%s_" % fmt
        check("ExportStills(%s)" % fmt, staging.ExportStills([still], export_folder, prefix, fmt),
              True)
        written = sorted(n for n in os.listdir(export_folder) if n.startswith(prefix))
        check("files of %s" % fmt, written,
              sorted({prefix + "1." + fmt, prefix + "1.drx"}))
        with open(os.path.join(export_folder, prefix + "1." + fmt), "rb") as f:
            check("%s starts as its format does" % fmt, f.read(len(magic[fmt])), magic[fmt])
    check("ExportStills('tif')", staging.ExportStills([still], export_folder, "T_", "tif"), False)
    before = len(user_album.GetStills())
    drx = os.path.join(export_folder, "P_drx_1.drx")
    check("ImportStills()", user_album.ImportStills([drx]), True)
    imported = user_album.GetStills()
    check("imported still at the end", len(imported), before + 1)
    check("imported still unlabelled", user_album.GetLabel(imported[-1]), "")
    check("DeleteStills(foreign still)", staging.DeleteStills([imported[-1]]), False)
    check("DeleteStills()", staging.DeleteStills(staging.GetStills()), True)
    check("staging emptied", staging.GetStills(), [])
    check("SetCurrentStillAlbum(user album)", gallery.SetCurrentStillAlbum(user_album), True)

    for failure in failures:
        print("walk: " + failure)
    if failures:
        return 1
    print("walk: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
