# zlib's CRC-32, as the fixtures' ground truth and zip entries use it.
extends Reference

var _table = []


func _init():
	for n in range(256):
		var c = n
		for _k in range(8):
			if c & 1:
				c = 0xEDB88320 ^ (c >> 1)
			else:
				c = c >> 1
		_table.append(c)


func of(bytes):
	var crc = 0xFFFFFFFF
	for b in bytes:
		crc = _table[(crc ^ b) & 0xFF] ^ (crc >> 8)
	return crc ^ 0xFFFFFFFF
