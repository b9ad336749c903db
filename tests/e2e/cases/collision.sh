# No map is loaded: the collision model manager holds no model.
run +set developer 1 +listCollisionModels +collisionModelInfo +collisionModelInfo all +quit
expect_status 0
expect_line "   0 KB in 0 models"
expect_line "usage: collisionModelInfo <modelNum>"
expect_line "use 'all' instead of the model number for accumulated info"
