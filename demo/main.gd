# Shows the sample document's layers at their places, with their opacity
# and visibility, the way the painting application stacks them.
extends Node2D

const Stratafold = preload("res://addons/stratafold/stratafold.gdns")
const DOCUMENT = "res://sample.kra"
const ZOOM = 4.0

var _reader = Stratafold.new()


func _ready():
	scale = Vector2(ZOOM, ZOOM)
	position = Vector2(32, 64)
	_reader.load(DOCUMENT)
	for i in range(_reader.layer_count):
		_add_layer(self, _reader.get_layer_data_at(i))
	# The application lists the topmost layer first; the engine draws later
	# children on top.
	_reverse_children(self)


# `path` holds the UUIDs that led here: a damaged document whose group lists
# one of its own ancestors must not send the walk round forever.
func _add_layer(parent, layer, path = {}):
	var node
	if layer.type == 1:
		# A group's offset does not move its children.
		node = Node2D.new()
		for uuid in layer.child_uuids:
			if path.has(uuid):
				continue
			path[uuid] = true
			_add_layer(node, _reader.get_layer_data_with_uuid(uuid), path)
			path.erase(uuid)
		_reverse_children(node)
	else:
		node = Sprite.new()
		node.centered = false
		node.position = layer.position
		node.texture = _texture(layer)
	node.name = layer.name.replace("/", "_").replace(":", "_").replace(".", "_")
	node.visible = layer.visible
	node.modulate.a = layer.opacity / 255.0
	parent.add_child(node)


func _texture(layer):
	if layer.width == 0 or layer.height == 0 or not layer.format in [Image.FORMAT_RGBA8, Image.FORMAT_RGBAF]:
		return null
	var image = Image.new()
	image.create_from_data(layer.width, layer.height, false, layer.format, layer.data)
	if layer.format == Image.FORMAT_RGBAF:
		image.convert(Image.FORMAT_RGBA8)
	var texture = ImageTexture.new()
	texture.create_from_image(image, 0)  # no filtering: crisp pixels when zoomed
	return texture


static func _reverse_children(node):
	var count = node.get_child_count()
	for i in range(count):
		node.move_child(node.get_child(count - 1), i)
