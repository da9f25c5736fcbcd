"""A function factory: the engine calls add_label for every feature and
outputs the feature itself once the function returns."""


def add_label(feature):
    """Adds a label made of the name, the owner and the size class."""
    name = feature.getAttribute("name") or "unnamed"
    owner = feature.getAttribute("owner")
    size = feature.getAttribute("size_class")
    label = name.title()
    if owner:
        label += " (" + owner + ")"
    if size:
        label += ", " + size
    feature.setAttribute("label", label)
