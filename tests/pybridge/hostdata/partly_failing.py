def label_or_fail(feature):
    name = feature.getAttribute("name")
    if name == "barn":
        raise ValueError("cannot label the barn")
    feature.setAttribute("label", name.upper())
